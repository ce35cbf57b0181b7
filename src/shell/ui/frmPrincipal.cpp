#include "shell/ui/frmPrincipal.h"

#include "shell/product.h"

frmPrincipal::frmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Product::name());
    resize(800, 600);
}
