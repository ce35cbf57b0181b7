/*
 * Runs a modal dialog that sets five declared tree counts for one enclosure beside the counts
 * found in the register. The caller fills the public fields, calls exec, which loads them through
 * Carga, and can then read the current counts with the GetNum methods. Typing and Copiar both
 * reach the same textChanged handler, which records a change unless cargando_ is set. Closing goes
 * through done, which emits refrescarDeclaracion.
 */
#include "declaration/ui/frmDatosCascara.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/ui/dialogos_parcela.h"
#include "shell/text/interaction.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

namespace {
// Both arrays share one order, and the GetNum methods, the array in Carga and the indexes into
// registro_ rely on it too. Index 1, for instance, is the Pistachos row, txtNumPis, lblPcaPis and
// LetNumPis.
const char* const kArboles[] = {"Almendros", "Pistachos", "Algarrobos", "Avellanos", "Nogales"};
const char* const kSufijosArbol[] = {"Alm", "Pis", "Alg", "Ave", "Nog"};
}  // namespace

frmDatosCascara::frmDatosCascara(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmDatosCascara"));
    setWindowTitle(QStringLiteral("Situación frutos cáscara"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    tlbDatosCascara = Declaracion::BarraDialogo(
        this, {{"ID_Guardar_Cerrar", "&Guardar"}, {"ID_Deshacer", "&Deshacer"}, {"ID_Salir", "&Salir"}});
    lblTitulo = Declaracion::LineaTexto(this, QStringLiteral("lblTitulo"));

    auto* marco = new QGroupBox(this);
    auto* rejilla = new QGridLayout(marco);
    QFont negrita = font();
    negrita.setBold(true);
    auto* declarados = new QLabel(QStringLiteral("Declarados"), marco);
    auto* registro = new QLabel(QStringLiteral("Registro de recintos"), marco);
    for (QLabel* l : {declarados, registro}) {
        l->setFont(negrita);
        l->setAlignment(Qt::AlignCenter);
    }
    rejilla->addWidget(declarados, 0, 1);
    rejilla->addWidget(registro, 0, 3);
    // Row 0 holds the headings, so tree i goes on row i + 1: label in column 0, declared count in
    // 1, register count in 3.
    for (int i = 0; i < 5; ++i) {
        const QString nombre = QString::fromLatin1(kArboles[i]);
        rejilla->addWidget(new QLabel(QStringLiteral("Nº ") + nombre, marco), i + 1, 0);
        auto* campo = new IntegerField(marco);
        campo->setObjectName(QStringLiteral("txtNum") + QLatin1String(kSufijosArbol[i]));
        campo->setToolTip(QStringLiteral("Introduzca el número de ") + nombre.toLower() +
                          QStringLiteral(" que declara el solicitante en el recinto"));
        campo->setAlignment(Qt::AlignRight);
        rejilla->addWidget(campo, i + 1, 1);
        txtDeclarados << campo;
        auto* reg = new QLabel(marco);
        reg->setObjectName(QStringLiteral("lblPca") + QLatin1String(kSufijosArbol[i]));
        reg->setFrameShape(QFrame::StyledPanel);
        reg->setFrameShadow(QFrame::Sunken);
        reg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for nine digits, so the column keeps its width while the register count is still
        // empty.
        reg->setMinimumWidth(reg->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
        rejilla->addWidget(reg, i + 1, 3);
        lblRegistro << reg;
        connect(campo, &QLineEdit::textChanged, this, [this] {
            // Carga fills these same fields, and without this test loading would count as an edit
            // by the user.
            if (cargando_) return;
            letCambio = true;
            for (const char* id : {"ID_Deshacer", "ID_Guardar_Cerrar"})
                Declaracion::AccionDialogo(tlbDatosCascara, QLatin1String(id))->setEnabled(true);
        });
    }
    cmdCopiar = new QPushButton(QStringLiteral("<<"), marco);
    cmdCopiar->setObjectName(QStringLiteral("cmdCopiar"));
    cmdCopiar->setToolTip(QStringLiteral("Copiar los árboles del registro de recintos"));
    // Push buttons in a QDialog are auto-default, so Enter in a count field could otherwise
    // trigger the copy.
    cmdCopiar->setAutoDefault(false);
    rejilla->addWidget(cmdCopiar, 1, 2, 5, 1, Qt::AlignCenter);

    lblMensajes = Declaracion::LineaMensajes(this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tlbDatosCascara);
    layout->addWidget(lblTitulo);
    layout->addWidget(marco);
    layout->addWidget(lblMensajes);
    resize(sizeHint());

    connect(cmdCopiar, &QPushButton::clicked, this, &frmDatosCascara::Copiar);
    connect(Declaracion::AccionDialogo(tlbDatosCascara, QStringLiteral("ID_Deshacer")), &QAction::triggered, this,
            &frmDatosCascara::Copiar);
    connect(Declaracion::AccionDialogo(tlbDatosCascara, QStringLiteral("ID_Salir")), &QAction::triggered, this,
            &frmDatosCascara::Salir);
}

qint64 frmDatosCascara::GetNumAlm() const { return txtDeclarados[0]->value(); }
qint64 frmDatosCascara::GetNumPis() const { return txtDeclarados[1]->value(); }
qint64 frmDatosCascara::GetNumAlg() const { return txtDeclarados[2]->value(); }
qint64 frmDatosCascara::GetNumAve() const { return txtDeclarados[3]->value(); }
qint64 frmDatosCascara::GetNumNog() const { return txtDeclarados[4]->value(); }

int frmDatosCascara::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    return QDialog::exec();
}

// The signal goes out after QDialog::done, so the result is already set when a directly connected
// receiver runs.
void frmDatosCascara::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
    Q_EMIT refrescarDeclaracion(false);
}

// Escape arrives here, so it gets the same validation as the Salir button and also ends as
// Accepted.
void frmDatosCascara::reject() { Salir(); }

void frmDatosCascara::closeEvent(QCloseEvent* event)
{
    if (LetDescargando) {
        // The caller unloads it: no leaving checks.
        done(QDialog::Rejected);
        return;
    }
    // The event is refused first because Salir may keep the dialog open; if validation passes,
    // Salir closes it itself.
    event->ignore();
    Salir();
}

void frmDatosCascara::Carga()
{
    cargando_ = true;
    lblTitulo->setText(letTitulo);
    const qint64 declarados[] = {LetNumAlm, LetNumPis, LetNumAlg, LetNumAve, LetNumNog};
    for (int i = 0; i < 5; ++i) {
        txtDeclarados[i]->setValue(declarados[i]);
        // Read-only stops typing but not setValue, which is why Copiar tests LetCerrada again.
        txtDeclarados[i]->setReadOnly(LetCerrada);
    }
    Error e;
    registro_ = Declaracion::ArbolesRegistro(
        datos_, LetCifNif, {letCodProvincia, letCodMunicipio, letPoligono, letParcela, letRecinto}, e);
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    // With no register data the label stays blank, which differs from a register count of 0.
    for (int i = 0; i < 5; ++i) lblRegistro[i]->setText(registro_ ? QString::number((*registro_)[i]) : QString());
    for (const char* id : {"ID_Deshacer", "ID_Guardar_Cerrar"})
        Declaracion::AccionDialogo(tlbDatosCascara, QLatin1String(id))->setEnabled(false);
    cargando_ = false;
}

void frmDatosCascara::Copiar()
{
    if (LetSinAyuda || LetCerrada) return;
    // Without register data the declared counts become 0. cargando_ is false here, so a count that
    // really changes sets letCambio and enables the toolbar actions.
    for (int i = 0; i < 5; ++i) txtDeclarados[i]->setValue(registro_ ? (*registro_)[i] : 0);
}

void frmDatosCascara::Salir()
{
    // A failed validation leaves the dialog open with nothing changed.
    if (!Funciones::ValidarControles()) return;
    hide();
    done(QDialog::Accepted);
}
