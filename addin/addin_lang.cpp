/*
 * Keeps one CLang, built on the first call and kept until the process exits.
 */
#include "addin/addin_lang.h"

namespace mirelo::addin {

CLang& AddinLang() {
  static CLang lang;
  return lang;
}

}  // namespace mirelo::addin
