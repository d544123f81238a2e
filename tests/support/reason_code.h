// A reason as the JSON spells it, for tests that compare a report's reason
// with a code: "" for none.
#pragma once

#include <optional>
#include <string>

#include "operations/reason.h"

namespace korvelle::test_reasons {

inline std::string codeOf(const std::optional<operations::Reason>& reason) {
    return reason ? std::string(operations::reasonCode(*reason)) : std::string();
}

}  // namespace korvelle::test_reasons
