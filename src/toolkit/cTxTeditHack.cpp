#include "toolkit/cTxTeditHack.h"

#include "core/cTx.h"

#include <QLineEdit>

namespace Tx {

void tedithack(QLineEdit *CTRL)
{
    if (!CTRL)
        return;
    CTRL->resize(CTRL->width() + 1, CTRL->height());
    doEvents();
    CTRL->resize(CTRL->width() - 1, CTRL->height());
}

} // namespace Tx
