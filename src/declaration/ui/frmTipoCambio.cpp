/*
 * Lets the user tick the kinds of change asked for on a line, one check box per letter. The state
 * lives in tipos_, which Carga fills from LetLineas and LetTipCam; a click goes to tipos_ first,
 * and muestra then redraws the boxes and the two actions from it. The caller sets the Let fields
 * before exec and reads GetLineas after it. Leaving by any of the handlers here passes through
 * done, which also emits refrescarDeclaracion.
 */
#include "declaration/ui/frmTipoCambio.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/ui/dialogos_parcela.h"
#include "shell/ui/formularios.h"

frmTipoCambio::frmTipoCambio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTipoCambio"));
    setWindowTitle(QStringLiteral("Tipo de Cambio"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    tlbTipoCambio = Declaracion::BarraDialogo(
        this, {{"ID_Guardar_Cerrar", "&Guardar"}, {"ID_Deshacer", "&Deshacer"}, {"ID_Salir", "&Salir"}});
    lblTexto = Declaracion::LineaTexto(this);
    auto* marco = new QGroupBox(QStringLiteral("Marcar según el tipo de cambio solicitado"), this);
    marco->setObjectName(QStringLiteral("fraTipoCambio"));
    auto* columna = new QVBoxLayout(marco);
    const struct {
        char letra;
        const char* titulo;
        const char* ayuda;
    } tipos[] = {
        {'A', "ALTA", " Seleccione esta casilla si solicita el tipo de cambio ALTA"},
        {'B', "BAJA", " Seleccione esta casilla si solicita el tipo de cambio BAJA"},
        {'C', "CULTIVO", " Seleccione esta casilla si solicita el tipo de cambio CULTIVO"},
        {'D', "AYUDAS SOLICITADAS", " Seleccione esta casilla si solicita el tipo de cambio AYUDAS SOLICITADAS"},
        {'S', "REFERENCIAS SIGPAC", " Seleccione esta casilla si solicita el tipo de cambio REFERENCIAS SIGPAC"},
        {'P', "COEFICIENTES PASTOS", " Seleccione esta casilla si solicita el tipo de cambio COEFICIENTES PASTOS"},
        {'O', "OTROS CAMBIOS", " Seleccione esta casilla si solicita el tipo de cambio OTROS"},
    };
    // The array fixes the order of the boxes on screen, while the hash casillas_ finds a box by
    // its letter. Each letter of kOrdenTipoCambio needs a box here, because exec uses the pointer
    // it looks up without testing it.
    for (const auto& t : tipos) {
        const QChar letra = QLatin1Char(t.letra);
        auto* casilla = new QCheckBox(QString::fromUtf8(t.titulo), marco);
        casilla->setObjectName(QStringLiteral("chk") + letra);
        Declaracion::AyudaCasilla(casilla, QString::fromUtf8(t.ayuda));
        columna->addWidget(casilla);
        casillas_.insert(letra, casilla);
        // clicked is emitted for the user's clicks and not for setChecked, so muestra can set the
        // boxes without coming back here.
        connect(casilla, &QCheckBox::clicked, this, [this, letra](bool m) {
            tipos_.Marca(letra, m);
            muestra();
        });
    }
    lblMensajes = Declaracion::LineaMensajes(this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tlbTipoCambio);
    layout->addWidget(lblTexto);
    layout->addWidget(marco);
    layout->addWidget(lblMensajes);
    resize(sizeHint());

    connect(Declaracion::AccionDialogo(tlbTipoCambio, QStringLiteral("ID_Guardar_Cerrar")), &QAction::triggered, this,
            &frmTipoCambio::GuardarCerrar);
    connect(Declaracion::AccionDialogo(tlbTipoCambio, QStringLiteral("ID_Deshacer")), &QAction::triggered, this,
            &frmTipoCambio::Deshacer);
    connect(Declaracion::AccionDialogo(tlbTipoCambio, QStringLiteral("ID_Salir")), &QAction::triggered, this,
            &frmTipoCambio::Salir);
}

int frmTipoCambio::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    // The focus starts on the first enabled box in the order of kOrdenTipoCambio, not in that of
    // the hash.
    for (QChar c : Declaracion::kOrdenTipoCambio)
        if (casillas_.value(c)->isEnabled()) {
            casillas_.value(c)->setFocus();
            break;
        }
    return QDialog::exec();
}

void frmTipoCambio::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
    // Emitted after the dialog has closed, whatever its result, with letDos passed on as the
    // caller set it.
    Q_EMIT refrescarDeclaracion(letDos);
}

void frmTipoCambio::reject() { Salir(); }

void frmTipoCambio::Carga()
{
    lblTexto->setText(LetTexto);
    tipos_.Carga(LetLineas, LetTipCam);
    muestra();
}

void frmTipoCambio::muestra()
{
    // Each box is read again from tipos_, so the screen shows what Marca, Deshacer or Carga made
    // of the letters. Undo and save are enabled while tipos_ reports a change.
    for (auto it = casillas_.cbegin(); it != casillas_.cend(); ++it) it.value()->setChecked(tipos_.marcada(it.key()));
    for (const char* id : {"ID_Deshacer", "ID_Guardar_Cerrar"})
        Declaracion::AccionDialogo(tlbTipoCambio, QLatin1String(id))->setEnabled(tipos_.cambiada());
}

void frmTipoCambio::GuardarCerrar()
{
    if (!Funciones::ValidarControles()) return;
    Salir();
}

void frmTipoCambio::Deshacer()
{
    tipos_.Deshacer();
    muestra();
}

void frmTipoCambio::Salir()
{
    hide();
    done(QDialog::Accepted);
}
