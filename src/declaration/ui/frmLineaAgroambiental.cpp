/*
 * Shows the tick boxes for the aid measures of a parcel's lines and lets the user change them. The
 * rules and the state live in lineas_: exec loads it through Carga, each click is passed on to it,
 * and muestra then copies its answer back to the boxes. Every box is kept in casillas_ under its
 * code, the same code lineas_ is asked about, so both sides must agree on the codes. The caller
 * fills the Let and let fields before exec. Leaving normally goes through Salir, which may refuse,
 * and every ending passes through done, which emits refrescarDeclaracion.
 */
#include "declaration/ui/frmLineaAgroambiental.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "declaration/ui/dialogos_parcela.h"
#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"

namespace {

// One row of the sub-measure group; the table order is the order on screen. The code serves as the
// key in casillas_ and as the end of the object name, so "S3" gives the box chkS3.
struct CasillaAgro {
    const char* codigo;
    const char* submedida;  // the label before the description; empty for the premiums
    const char* descripcion;
    const char* ayuda;
};

const CasillaAgro kCasillasAgro[] = {
    {"S3", "Submedida 3:", "Agricultura Ecológica",
     " Seleccione esta casilla si solicita submedida 3: Agricultura ecológica (Solicitud de Pago)."},
    {"S4", "Submedida 4:", "Ganadería Ecológica",
     " Seleccione esta casilla si solicita submedida 4: Ganadería ecológica (Solicitud de Pago)."},
    {"S5", "Submedida 5:", "Producción Integrada de Arroz",
     " Seleccione esta casilla si solicita submedida 5: Producción Integrada de Arroz (Solicitud de Pago)."},
    {"S7", "Submedida 7:", "Producción Integrada en Olivar en cuencas de agua para consumo humano o zonas NATURA 2000",
     " Seleccione esta casilla si solicita submedida 7: Producción Integrada de Olivar (Solicitud de Pago)."},
    {"S9", "Submedida 9:", "Mantenimiento del castaño",
     " Seleccione esta casilla si solicita submedida 9: Mantenimiento del Castaño (Solicitud de Pago)."},
    {"9A", "", "Prima adicional a la submedida 9",
     " Seleccion esta casilla si solicita Prima adicional submedida 9 (Solicitud de Pago)."},
    {"12", "Submedida 12:", " Agricultura de Conservación en cultivos herbáceos en pendiente",
     " Seleccione esta casilla si solicita submedida 12: Agricultura de conservación en cultivos herbáceos en "
     "pendiente (Solicitud de Pago)."},
    {"SA", "Submedida 13:", "Producción Integrada de Alfalfa",
     " Seleccione esta casilla si solicita submedida 13: Producción Integrada de Alfalfa (Solicitud de Pago)."},
    {"14", "Submedida 14:", "Agricultura conservación en viñedo pendientes",
     " Seleccione esta casilla si solicita submedida 14: Agricultura conservación en viñedo pendientes (Solicitud "
     "de Pago)."},
    {"PV", "", "Prima voluntaria adicional de la Submedida 14",
     " Seleccione esta casilla si solicita prima voluntaria adicional a la submedida 14 (Solicitud de Pago)."},
    {"16", "Submedida 16:", "Producción Integrada para Remolacha de Siembra Otoñal",
     " Seleccione esta casilla si solicita submedida 16: Producción integrada para remolacha de siembra otoñal "
     "(Solicitud de Pago)."},
};

// Help text of the measure F box.
constexpr int kAyudaMedidaF = 851;
const QString kMarcaFoco = QStringLiteral("*");

}  // namespace

frmLineaAgroambiental::frmLineaAgroambiental(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmLineaAgroambiental"));
    setWindowTitle(QStringLiteral("Datos de la parcela para solicitud de Ayudas FEADER"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    tlbLineaAgroambiental = Declaracion::BarraDialogo(this, {{"ID_Salir", "&Salir"}});
    lblTexto = Declaracion::LineaTexto(this);

    auto* submedidas = new QGroupBox(QStringLiteral("Ayudas R(CE) 1698/2005 (Solicitud de pago)"), this);
    submedidas->setObjectName(QStringLiteral("fraSubmedidas"));
    auto* rejilla = new QGridLayout(submedidas);
    rejilla->setColumnStretch(2, 1);
    int fila = 0;
    for (const CasillaAgro& c : kCasillasAgro) {
        const QString codigo = QString::fromLatin1(c.codigo);
        auto* casilla = new QCheckBox(submedidas);
        casilla->setObjectName(QStringLiteral("chk") + codigo);
        Declaracion::AyudaCasilla(casilla, QString::fromUtf8(c.ayuda));
        casilla->installEventFilter(this);
        auto* descripcion = new QLabel(QString::fromUtf8(c.descripcion), submedidas);
        // Only the long olive line needs two.
        descripcion->setWordWrap(codigo == QLatin1String("S7"));
        descripcion->setBuddy(casilla);
        rejilla->addWidget(casilla, fila, 0);
        // A premium has no sub-measure label, so its description starts in column 1 and spans two
        // columns. For instance "9A" does this, while "S9" puts its bold label in column 1 and its
        // description in column 2.
        if (*c.submedida) {
            auto* etiqueta = new QLabel(QString::fromUtf8(c.submedida), submedidas);
            QFont negrita = etiqueta->font();
            negrita.setBold(true);
            etiqueta->setFont(negrita);
            rejilla->addWidget(etiqueta, fila, 1);
            rejilla->addWidget(descripcion, fila, 2);
        } else {
            rejilla->addWidget(descripcion, fila, 1, 1, 2);
        }
        ++fila;
        casillas_.insert(codigo, casilla);
        // Connected to clicked and not to toggled: setChecked does not emit clicked, so when
        // muestra updates the boxes it does not set these handlers off again.
        connect(casilla, &QCheckBox::clicked, this, [this, codigo](bool m) { clicSubmedida(codigo, m); });
    }

    auto* medidaF = new QGroupBox(QStringLiteral("Ayudas R(CE) 2078/92"), this);
    medidaF->setObjectName(QStringLiteral("fraMedidaF"));
    auto* filaF = new QHBoxLayout(medidaF);
    auto* chk21 = new QCheckBox(medidaF);
    chk21->setObjectName(QStringLiteral("chk21"));
    chk21->setToolTip(QString::number(kAyudaMedidaF));
    chk21->installEventFilter(this);
    lblMedidaF = new QLabel(
        QStringLiteral("Medida F: retirada de tierras de cultivo en el entorno de un parque nacional"), medidaF);
    lblMedidaF->setObjectName(QStringLiteral("lblMedidaF"));
    lblMedidaF->setWordWrap(true);
    filaF->addWidget(chk21);
    filaF->addWidget(lblMedidaF, 1);
    casillas_.insert(Declaracion::kMedidaF, chk21);
    connect(chk21, &QCheckBox::clicked, this, &frmLineaAgroambiental::clicMedidaF);

    auto* zonas = new QGroupBox(QStringLiteral("Zonas de montaña y zonas distintas a las de montaña "), this);
    zonas->setObjectName(QStringLiteral("fraZonas"));
    auto* filaZonas = new QHBoxLayout(zonas);
    for (const auto& [codigo, titulo] :
         {std::pair{Declaracion::kZonaMontana, QStringLiteral("Zonas de montaña")},
          std::pair{Declaracion::kZonaDistinta, QStringLiteral("Zonas distintas a las de montaña")}}) {
        // These boxes carry their title as their own text and get no event filter, since
        // eventFilter would replace that text with the star and then blank it when the focus
        // leaves.
        auto* casilla = new QCheckBox(titulo, zonas);
        casilla->setObjectName(QStringLiteral("chk") + codigo);
        filaZonas->addWidget(casilla);
        casillas_.insert(codigo, casilla);
        connect(casilla, &QCheckBox::clicked, this, [this, codigo](bool m) {
            lineas_.MarcaZona(codigo, m);
            muestra();
        });
    }
    filaZonas->addStretch(1);

    lblMensajes = Declaracion::LineaMensajes(this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(tlbLineaAgroambiental);
    layout->addWidget(lblTexto);
    layout->addWidget(submedidas);
    layout->addWidget(medidaF);
    layout->addWidget(zonas);
    layout->addWidget(lblMensajes);
    setMinimumWidth(660);
    resize(sizeHint());

    connect(Declaracion::AccionDialogo(tlbLineaAgroambiental, QStringLiteral("ID_Salir")), &QAction::triggered, this,
            &frmLineaAgroambiental::Salir);
}

int frmLineaAgroambiental::exec()
{
    Funciones::InicializaFormulario(this);
    Carga();
    // value() returns a null pointer for an unknown key, so the code "SA" has to stay in
    // kCasillasAgro.
    casillas_.value(QStringLiteral("SA"))->setFocus();
    return QDialog::exec();
}

// The signal goes out whether the dialog was accepted or rejected, and after the result is set.
// Slots connected directly therefore run before exec returns to its caller.
void frmLineaAgroambiental::done(int result)
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
    Q_EMIT refrescarDeclaracion(letDos);
}

// Escape reaches the dialog as reject, so it meets the same leaving checks as the tool bar's exit
// and, if they pass, also ends as Accepted.
void frmLineaAgroambiental::reject() { Salir(); }

void frmLineaAgroambiental::closeEvent(QCloseEvent* event)
{
    if (LetDescargando) {
        // The caller unloads it: no leaving checks.
        done(QDialog::Rejected);
        return;
    }
    // The close request is refused at first because Salir may decide to stay; when its checks
    // pass, Salir closes the dialog itself.
    event->ignore();
    Salir();
}

bool frmLineaAgroambiental::eventFilter(QObject* watched, QEvent* event)
{
    auto* casilla = qobject_cast<QCheckBox*>(watched);
    // The measure F box has the filter installed too but is left out of the star. The event is
    // still handed to the base class, so focus handling goes on as usual.
    if (casilla && casilla != casillas_.value(Declaracion::kMedidaF)) {
        // The focused sub-measure box shows a star.
        if (event->type() == QEvent::FocusIn) casilla->setText(kMarcaFoco);
        if (event->type() == QEvent::FocusOut) casilla->setText(QString());
    }
    return QDialog::eventFilter(watched, event);
}

void frmLineaAgroambiental::Carga()
{
    // While this flag is set, clicMedidaF neither recolours its label nor asks for the measures to
    // be enabled again.
    cargando_ = true;
    lblTexto->setText(LetTexto);
    lineas_.Carga(LetLineas, letAyu2078);
    habilitaMedidas();
    lblMedidaF->setStyleSheet(QString());
    muestra();
    cargando_ = false;
}

void frmLineaAgroambiental::habilitaMedidas()
{
    Error e;
    const RowList cabecera = Declaracion::CabeceraDeclaracion(datos_, LetCifNif, LetSolicitud, e);
    // A failed read is reported, yet Habilita still runs with whatever rows came back, so the
    // enabled state is set again in either case.
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("HabilitaMedidas")));
    lineas_.Habilita(cabecera);
}

void frmLineaAgroambiental::clicSubmedida(const QString& codigo, bool marcada)
{
    lineas_.MarcaSubmedida(datos_, codigo, marcada, prompter_);
    // Qt has already flipped the clicked box by now. Redrawing all of them leaves each as lineas_
    // holds it, even where that differs from the click or other boxes changed with it.
    muestra();
}

void frmLineaAgroambiental::clicMedidaF(bool marcada)
{
    lineas_.MarcaMedidaF(marcada);
    // The label colour and the new enabling apply only when there are no lines. Then ticking turns
    // the text green, and unticking turns it black and reads the declaration header again to
    // decide which measures are enabled. With one line or more, only the mark is passed on.
    if (!cargando_ && lineas_.Lineas().isEmpty()) {
        lblMedidaF->setStyleSheet(marcada ? QStringLiteral("color: #008000;") : QStringLiteral("color: black;"));
        if (!marcada) habilitaMedidas();
    }
    muestra();
}

void frmLineaAgroambiental::muestra()
{
    for (auto it = casillas_.cbegin(); it != casillas_.cend(); ++it) {
        it.value()->setChecked(lineas_.marcada(it.key()));
        it.value()->setEnabled(lineas_.habilitada(it.key()));
    }
}

// The control check runs first and the rules of lineas_ second; either one failing leaves the
// dialog open with nothing closed or signalled. Once both pass, the window is hidden before done
// saves its position and emits the signal.
void frmLineaAgroambiental::Salir()
{
    if (!Funciones::ValidarControles()) return;
    if (!lineas_.PuedeSalir(datos_, LetCodPrd, LetCodVar, prompter_)) return;
    hide();
    done(QDialog::Accepted);
}
