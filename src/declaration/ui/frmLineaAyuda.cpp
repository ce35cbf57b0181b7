/*
 * Shows one check box per aid-line letter and keeps the boxes in step with a LineasAyuda model,
 * which decides what is ticked and what is enabled. A click goes through clic to the model, and
 * muestra then repaints the boxes from it, so the model is the one source of truth. The caller
 * fills the Let and let fields before exec, because Carga reads them there. The Save and Exit
 * tools, Esc and the close box leave through Salir, which can refuse and keep the dialog open.
 * Once it agrees, done stores the window position and tells the declaration window to refresh.
 */
#include "declaration/ui/frmLineaAyuda.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/ui/dialogos_parcela.h"
#include "shell/ui/formularios.h"

namespace {

// One row of the table below. letra is the key shared by the box, the click handler and the model;
// both texts are read as UTF-8, and ayuda may be empty.
struct CasillaLinea {
    char letra;
    const char* titulo;
    const char* ayuda;
};

// In the order the dialog shows them.
const CasillaLinea kCasillasLinea[] = {
    {'H', "Frutos cáscara", " Seleccione esta casilla si solicita Ayuda a los FRUTOS de CÁSCARA"},
    {'V', "Remolacha Azucarera", " Seleccione esta casilla si solicita Ayuda a los productores de remolacha azucarera"},
    {'L', "PNF Calidad del Algodón", " Seleccione esta casilla si solicita Fomento a la Calidad del ALGODÓN"},
    {'Q', "Mantenimiento forestación", " Seleccione esta casilla si solicita Mantenimiento forestación"},
    {'Z', "Compensatoria forestación", " Seleccione esta casilla si solicita Compensatoria forestación"},
    {'B', "Calidad de las legumbres", " Seleccione esta casilla si solicita Calidad de las legumbres"},
    {'M', "Calidad del tabaco", " Seleccione esta casilla si solicita Calidad de tabaco"},
    {'K', "Algodón", " Seleccione esta casilla si solicita Ayuda Especifica al cultivo del ALGODÓN"},
    {'O', "Superficie forrajera", ""},
    {'X', "Rastrojeras para ZMZD",
     " Seleccione esta casilla si solicita la consideración de superficies rastrojeras para IC"},
    {'W', "Fomento de la Calidad de la Remolacha Azucarera",
     " Seleccione esta casilla si solicita Ayuda para el pago del sector del Azúcar"},
    {'A', "Fomento de Rotaciones en Secano", " Seleccione esta casilla si solicita Rotaciones de cultivo"},
    {'U', "Régimen de Pago Único",
     " Seleccione esta casilla si solicita la consideración de la superficie como admisible a efectos de  "
     "justificación de los Derechos de Ayuda para obtener el PAGO ÚNICO"},
    {'R', "Sin ayuda", " Seleccione esta casilla si no solicita régimen de Ayuda específico"},
    {'G', "Fomento del Beneficio Agroambiental en el Sector de los Frutos Cáscara",
     " Fomento del Beneficio Agroambiental en el Sector de los Frutos de Cáscara"},
    {'S', "Sin ayuda de forestación", ""},
};

}  // namespace

frmLineaAyuda::frmLineaAyuda(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmLineaAyuda"));
    setWindowTitle(QStringLiteral("Líneas de Ayuda que solicita para este cultivo"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    tlbLineaAyuda = Declaracion::BarraDialogo(
        this, {{"ID_Guardar_Cerrar", "&Guardar"}, {"ID_Deshacer", "&Deshacer"}, {"ID_Salir", "&Salir"}});
    lblTexto = Declaracion::LineaTexto(this);
    auto* marco = new QGroupBox(QStringLiteral(" Líneas de ayuda que solicita por la parcela agrícola "), this);
    marco->setObjectName(QStringLiteral("fraLineas"));
    auto* rejilla = new QGridLayout(marco);
    // The sixteen entries make two columns of eight: 'V' with i = 1 goes to row 1, column 0, and
    // 'O' with i = 8 to row 0, column 1. A seventeenth entry would start a third column.
    int i = 0;
    for (const CasillaLinea& c : kCasillasLinea) {
        const QChar letra = QLatin1Char(c.letra);
        auto* casilla = new QCheckBox(QString::fromUtf8(c.titulo), marco);
        casilla->setObjectName(QStringLiteral("chk") + letra);
        Declaracion::AyudaCasilla(casilla, QString::fromUtf8(c.ayuda));
        // Two columns, filled down.
        rejilla->addWidget(casilla, i % 8, i / 8);
        ++i;
        casillas_.insert(letra, casilla);
        // Uses clicked, which only the user's action emits. With toggled, the setChecked calls in
        // muestra would come back here. The letter is captured by value because the loop variable
        // is gone by then.
        connect(casilla, &QCheckBox::clicked, this, [this, letra](bool marcada) { clic(letra, marcada); });
    }
    lblMensajes = Declaracion::LineaMensajes(this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tlbLineaAyuda);
    layout->addWidget(lblTexto);
    layout->addWidget(marco);
    layout->addWidget(lblMensajes);
    resize(sizeHint());

    connect(Declaracion::AccionDialogo(tlbLineaAyuda, QStringLiteral("ID_Guardar_Cerrar")), &QAction::triggered, this,
            [this] {
                // Clears the mark a refused Esc may have left: if Salir kept the dialog open after
                // Esc, escape_ is still true when the user then saves.
                escape_ = false;
                GuardarCerrar();
            });
    connect(Declaracion::AccionDialogo(tlbLineaAyuda, QStringLiteral("ID_Deshacer")), &QAction::triggered, this,
            &frmLineaAyuda::Deshacer);
    connect(Declaracion::AccionDialogo(tlbLineaAyuda, QStringLiteral("ID_Salir")), &QAction::triggered, this, [this] {
        escape_ = false;
        Salir();
    });
}

// Loads before moving the focus, since the first enabled box depends on the letters just loaded. A
// null letter means that there is no box to focus; any other must be in kCasillasLinea, or the
// lookup gives a null pointer.
int frmLineaAyuda::exec()
{
    Funciones::InicializaFormulario(this);
    escape_ = false;
    Carga();
    const QChar primera = lineas_.PrimeraHabilitada();
    if (!primera.isNull()) casillas_.value(primera)->setFocus();
    return QDialog::exec();
}

// The signal goes last, when the dialog is already closed and its result set, but still before
// exec returns to the caller.
void frmLineaAyuda::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
    Q_EMIT refrescarDeclaracion(letDos);
}

// Does not call QDialog::reject. The letters are checked as for the tools, and the result is
// Accepted even after Esc, so GetEscape is what tells the two exits apart.
void frmLineaAyuda::reject()
{
    escape_ = true;
    Salir();
}

// Replaces the model's contents with the caller's fields, then paints them; changing a field later
// has no effect until this runs again.
void frmLineaAyuda::Carga()
{
    lblTexto->setText(LetTexto);
    lineas_.Carga(LetLinAyu, LetLineas, letPrd, letVar, letCompREM);
    muestra();
}

// Repaints all the boxes, not just the clicked one, because the model has the last word on the
// state of each letter.
void frmLineaAyuda::clic(QChar letra, bool marcada)
{
    lineas_.Marca(letra, marcada);
    muestra();
}

// Undo and Save are available only while the model reports a change. Exit is never disabled here.
void frmLineaAyuda::muestra()
{
    for (auto it = casillas_.cbegin(); it != casillas_.cend(); ++it) {
        it.value()->setChecked(lineas_.marcada(it.key()));
        it.value()->setEnabled(lineas_.habilitada(it.key()));
    }
    for (const char* id : {"ID_Deshacer", "ID_Guardar_Cerrar"})
        Declaracion::AccionDialogo(tlbLineaAyuda, QLatin1String(id))->setEnabled(lineas_.cambiada());
}

// Writes nothing itself: the chosen letters stay in the model, where GetLineas reads them. A
// failed validation leaves the dialog open.
void frmLineaAyuda::GuardarCerrar()
{
    if (!Funciones::ValidarControles()) return;
    Salir();
}

void frmLineaAyuda::Deshacer()
{
    lineas_.Deshacer();
    muestra();
}

// When the combination is not admitted the method returns early, so the dialog stays open with the
// letters as they are, whichever exit was used.
void frmLineaAyuda::Salir()
{
    if (!Declaracion::CombinacionAdmitida(datos_, lineas_.Lineas(), prompter_)) return;
    hide();
    done(QDialog::Accepted);
}
