// Control ids of the main window: creation order, from 100. UI automation
// finds the controls by these.
#pragma once

namespace korvelle::app::control_id {

inline constexpr int lbl1 = 100;
inline constexpr int lbl3 = 101;
inline constexpr int lbl4 = 102;
inline constexpr int lbl5 = 103;
inline constexpr int lbl6 = 104;
inline constexpr int btn1 = 105;
inline constexpr int btn2 = 106;
inline constexpr int RzButton1 = 107;
inline constexpr int btn3 = 108;
inline constexpr int btn4 = 109;
inline constexpr int btn5 = 110;
inline constexpr int btn6 = 111;
inline constexpr int btn7 = 112;
inline constexpr int btn8 = 113;
inline constexpr int btn9 = 114;
inline constexpr int btn10 = 115;
inline constexpr int btn11 = 116;
inline constexpr int btn12 = 117;
inline constexpr int btn13 = 118;
inline constexpr int rzgrpbx1 = 119;
inline constexpr int lbl2 = 120;
inline constexpr int RzButton2 = 121;
inline constexpr int btn14 = 122;

}  // namespace korvelle::app::control_id
