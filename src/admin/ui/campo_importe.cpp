#include "admin/ui/campo_importe.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include "admin/importes_unitarios.h"
#include "shell/text/spanish_text.h"

namespace {

// Digits, at most nine before the comma and two after it; no sign: an amount is never negative.
class ValidadorImporte : public Cp1252Validator {
public:
    using Cp1252Validator::Cp1252Validator;
    State validate(QString& input, int& pos) const override
    {
        static const QRegularExpression patron(QStringLiteral("^[0-9]{0,9}(,[0-9]{0,2})?$"));
        if (Cp1252Validator::validate(input, pos) == Invalid) return Invalid;
        return patron.match(input).hasMatch() ? Acceptable : Invalid;
    }
};

}  // namespace

CampoImporte::CampoImporte(QWidget* parent) : DecimalField(parent, 2) { setValidator(new ValidadorImporte(this)); }

void CampoImporte::setImporte(double importe) { setText(Administracion::TextoImporte(importe)); }

void CampoImporte::sinAgrupar()
{
    if (!text().contains(QLatin1Char('.'))) return;
    const auto valor = SpanishText::parseNumber(text());
    if (!valor) return;
    const bool todo = hasSelectedText() && selectedText() == text();
    setText(SpanishText::format(*valor, QStringLiteral("0.00")));
    if (todo) selectAll();
}

void CampoImporte::focusInEvent(QFocusEvent* event)
{
    sinAgrupar();
    DecimalField::focusInEvent(event);
}

void CampoImporte::keyPressEvent(QKeyEvent* event)
{
    // A key typed without the field having had the focus first (the grouping is still shown).
    if (!event->text().isEmpty()) sinAgrupar();
    DecimalField::keyPressEvent(event);
}

void CampoImporte::normalise()
{
    if (const auto valor = SpanishText::parseNumber(text())) setImporte(*valor);
}
