// The texts in Simplified Chinese with a system error shown as "错误 N", so
// that a test of the command or the window can name the code it expects.
#pragma once

#include <string>

#include "texts/language.h"
#include "texts/texts.h"

namespace korvelle::test_wording {

inline const texts::Texts& words() {
    static const texts::Texts instance(texts::simplifiedChinese(), [](platform::ErrorCode code) {
        return L"错误 " + std::to_wstring(code);
    });
    return instance;
}

// What a message says in these words.
inline std::wstring said(const texts::Message& message) { return words().render(message); }

}  // namespace korvelle::test_wording
