#pragma once

class QLineEdit;

namespace Tx {

// Makes a one-line edit lay itself out and repaint after its text was set from code.
void tedithack(QLineEdit *CTRL);

} // namespace Tx
