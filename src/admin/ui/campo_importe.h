#pragma once

#include "shell/ui/edit_fields.h"

// An amount in euros shown with thousands grouped and two decimals ("1.400,00"). While it is being typed in the
// grouping is left out, so that the only point the user types is read as the decimal comma.
class CampoImporte : public DecimalField {
    Q_OBJECT
public:
    explicit CampoImporte(QWidget* parent = nullptr);

    void setImporte(double importe);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void normalise() override;

private:
    void sinAgrupar();
};
