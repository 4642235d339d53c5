#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirelo {

// vCalendar 1.0 quoted-printable. Printable characters except "=" are kept; space and
// tab are kept while the line is short, but not first after a soft line break; everything else
// becomes "=" and two upper-case hexadecimal digits. A soft line break "=" CR LF follows the byte
// that takes a line past 64 characters, so no line exceeds 68 characters before its CR LF; none
// follows the last byte.
std::string QuotedPrintableEncode(std::string_view bytes);

// Decodes "=XX" and drops the soft line breaks "=" CR LF and every other CR and LF.
// A broken "=" sequence (not two hexadecimal digits, not CR LF) fails the value. With
// `repair`, each "=" that cannot start a sequence (in the last two characters, or
// followed by neither a letter, a digit nor CR) is taken literally and the value is
// decoded once more. Failures and repairs are logged; nothing is returned on failure.
std::optional<std::string> QuotedPrintableDecode(std::string_view value, bool repair);

}  // namespace mirelo
