/*
 * Looks up an incidence code and shows its texts in four read-only boxes. The code is typed by the
 * user or set by a caller in Incidencia before Carga; both paths put it in txtNuminc and end in
 * cmdAceptar_Click, which reads the record with LeeDescripcion. The window position is restored at
 * the end of the constructor and stored in done.
 */
#include "incidences/ui/frmDescripcionesIncidencias.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "incidences/descripciones.h"
#include "shell/text/interaction.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_prompter.h"

using namespace Incidencias;

frmDescripcionesIncidencias::frmDescripcionesIncidencias(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    // From here on the code uses prompter_ alone, whether the caller gave a prompter or propio_
    // holds the dialog's own.
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    setObjectName(kVentanaDescripciones);
    setWindowTitle(QStringLiteral("Descripción de incidencias"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(640, 520);

    auto* layout = new QVBoxLayout(this);
    auto* fraIncidencia = new QGroupBox(QStringLiteral(" Incidencia  "), this);
    fraIncidencia->setObjectName(QStringLiteral("fraIncidencia"));
    auto* fila = new QHBoxLayout(fraIncidencia);
    auto* lblNuminc = new QLabel(QStringLiteral("Numero Incidencia:"), fraIncidencia);
    txtNuminc = new IntegerField(fraIncidencia);
    txtNuminc->setObjectName(QStringLiteral("txtNuminc"));
    txtNuminc->setMaxLength(5);
    txtNuminc->setMaximumWidth(80);
    // The pattern also matches empty text, so the box can be cleared; the emptiness check is left
    // to cmdAceptar_Click. It takes digits only, so the highest code that can be typed is 99999
    // and a sign is refused.
    txtNuminc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), txtNuminc));
    txtNuminc->setToolTip(QStringLiteral("Introduzca el número de incidencia y pulse Aceptar"));
    lblNuminc->setBuddy(txtNuminc);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), fraIncidencia);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setToolTip(QStringLiteral("Consultar descripción de esta incidencia"));
    // As the default button it also answers Enter pressed in the number box.
    cmdAceptar->setDefault(true);
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), fraIncidencia);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setToolTip(QStringLiteral("Salir de la utilidad de consulta"));
    fila->addWidget(lblNuminc);
    fila->addWidget(txtNuminc);
    fila->addStretch(1);
    fila->addWidget(cmdAceptar);
    fila->addWidget(cmdSalir);
    layout->addWidget(fraIncidencia);

    auto* fraDescripcion = new QGroupBox(QStringLiteral(" Descripción "), this);
    fraDescripcion->setObjectName(QStringLiteral("fraDescripcion"));
    auto* g = new QGridLayout(fraDescripcion);
    txtDescri = new QLineEdit(fraDescripcion);
    txtDescri->setObjectName(QStringLiteral("txtDescri"));
    txtDesc_Efecto = new QLineEdit(fraDescripcion);
    txtDesc_Efecto->setObjectName(QStringLiteral("txtDesc_Efecto"));
    txtCVD = new QPlainTextEdit(fraDescripcion);
    txtCVD->setObjectName(QStringLiteral("txtCVD"));
    txtConvCD = new QPlainTextEdit(fraDescripcion);
    txtConvCD->setObjectName(QStringLiteral("txtConvCD"));
    for (QLineEdit* e : {txtDescri, txtDesc_Efecto}) {
        e->setReadOnly(true);
        e->setCursorPosition(0);
    }
    // Tab moves the focus on to the next widget, so the keyboard user is not held inside a
    // multi-line box.
    for (QPlainTextEdit* e : {txtCVD, txtConvCD}) {
        e->setReadOnly(true);
        e->setTabChangesFocus(true);
    }
    // The captions are narrow literals with accented letters, hence the explicit conversion from
    // UTF-8.
    const auto etiqueta = [&](const char* texto, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(texto), fraDescripcion);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(etiqueta("Descripción:", txtDescri), 0, 0);
    g->addWidget(txtDescri, 0, 1);
    g->addWidget(etiqueta("Efecto en pago:", txtDesc_Efecto), 1, 0);
    g->addWidget(txtDesc_Efecto, 1, 1);
    g->addWidget(etiqueta("Campos variables de diagnóstico:", txtCVD), 2, 0, 1, 2);
    g->addWidget(txtCVD, 3, 0, 1, 2);
    g->addWidget(etiqueta("Conversión de campos de diagnóstico:", txtConvCD), 4, 0, 1, 2);
    g->addWidget(txtConvCD, 5, 0, 1, 2);
    // Rows 3 and 5 hold the multi-line boxes and share any extra height equally, while the
    // captions and single-line fields keep theirs.
    g->setRowStretch(3, 1);
    g->setRowStretch(5, 1);
    layout->addWidget(fraDescripcion, 1);

    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog opens where it was designed.
    Funciones::InicializaFormulario(this, true);
}

frmDescripcionesIncidencias::~frmDescripcionesIncidencias() = default;

// Clears the previous record first, so that an Incidencia of 0 leaves an empty form. Any other
// value follows the same route as a typed code followed by the button.
void frmDescripcionesIncidencias::Carga()
{
    vacia();
    if (Incidencia == 0) return;
    txtNuminc->setValue(Incidencia);
    cmdAceptar_Click();
}

void frmDescripcionesIncidencias::vacia()
{
    txtNuminc->clear();
    txtDescri->clear();
    txtDesc_Efecto->clear();
    txtCVD->clear();
    txtConvCD->clear();
}

void frmDescripcionesIncidencias::cmdAceptar_Click()
{
    if (txtNuminc->text().trimmed().isEmpty()) {
        prompter_->message(kFaltaIncidencia, Icon::Warning);
        txtNuminc->setFocus();
        return;
    }
    DescripcionIncidencia d;
    // The boxes are touched only after a successful read; when it returns false they keep the
    // texts they had.
    if (!LeeDescripcion(datos_, *prompter_, txtNuminc->value(), d)) return;
    txtDescri->setText(d.descripcion);
    // setText leaves the cursor at the end, which would scroll a long text to its tail; position 0
    // shows its beginning.
    txtDescri->setCursorPosition(0);
    txtDesc_Efecto->setText(d.efecto);
    txtDesc_Efecto->setCursorPosition(0);
    txtCVD->setPlainText(d.campos);
    // Each element of the conversion list gets its own line: two elements give two lines, and an
    // empty list clears the box.
    txtConvCD->setPlainText(d.conversion.join(QLatin1Char('\n')));
}

// accept(), reject() and the Escape key all come through here, so the position is stored however
// the dialog is closed. It is taken before QDialog::done hides the window.
void frmDescripcionesIncidencias::done(int r)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(r);
}
