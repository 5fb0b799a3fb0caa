#pragma once
// Window and number-box helpers every window of the program shares.

class QLineEdit;
class QWidget;

namespace pixwright::m_Code {

// Left at (screen width - window width) / 2, top likewise.
void CenterForm(QWidget& window);

void SelectAllText(QLineEdit& box);

// 13 (Enter), 8 (Backspace) and '0'..'9' pass unchanged; every other key becomes 0.
int DigitsOnlyKey(int keyCode);

}  // namespace pixwright::m_Code
