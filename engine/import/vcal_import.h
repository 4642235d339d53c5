#pragma once

namespace mirelo {

// The import's progress dialog.
inline constexpr int kProgressImportTemplate = 245;

// The import engine. It follows the export's shape: `Run` takes its options, filter
// and user interface and returns the summary; `Execute` is the wizard loop around
// `Run`. Its run state arrives with the import driver.
class CvCalImport {};

}  // namespace mirelo
