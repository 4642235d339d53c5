#pragma once

namespace mirelo {

// The import engine. Its run state arrives with the import driver.
class CvCalImport {};

}  // namespace mirelo
