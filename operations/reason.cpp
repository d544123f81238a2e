/*
 * Spells a Reason as its JSON code and reads a code back, through one table built and checked at
 * compile time.
 */
#include "operations/reason.h"

#include <iterator>

#include "operations/reason_rows.h"

namespace korvelle::operations {
namespace {

static_assert(std::size(kReasonRows) == kReasonCount, "every reason has its row");
constexpr ReasonCodes kCodes = reasonCodesFromRows(kReasonRows);
static_assert(hasEveryCodeOnce(kCodes), "no reason is missing, given twice or sharing a code");

}  // namespace

std::string_view reasonCode(Reason reason) { return kCodes[static_cast<std::size_t>(reason)]; }

std::optional<Reason> reasonFromCode(std::string_view code) {
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        // Exact match, case included; hasEveryCodeOnce has made sure that no second reason could
        // match.
        if (kCodes[i] == code) return static_cast<Reason>(i);
    }
    return std::nullopt;
}

}  // namespace korvelle::operations
