/*
 * Adds the workstation's boxes to the shared maintenance window and supplies the overrides that
 * load, clear, save and delete one record. CargaDatos keeps the code as it was read and the
 * record's sello, and Guardar hands both back with the new values; for a new record both are
 * empty. The code is checked when the focus leaves its box, and again on saving if the focus is
 * still there.
 */
#include "admin/ui/frmPuestos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/mantenimiento.h"
#include "admin/puestos.h"
#include "shell/ui/campo_ruta.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

using namespace Administracion;

// The boxes are built and connected before Inicia is called, so that whatever it sets off finds
// them in place.
frmPuestos::frmPuestos(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : VentanaMantenimiento(datos, prompter, parent, QStringLiteral("frmPuestos"),
                           QStringLiteral("Mantenimiento de Puestos"), QStringLiteral("tlbPuestos"),
                           QStringLiteral("jgrPuestos"),
                           {{QStringLiteral("FPGBCODIGO"), QStringLiteral("Código"), 900},
                            {QStringLiteral("FPGBNOMBRE"), QStringLiteral("Nombre"), 3200},
                            {QStringLiteral("FPGBDIRPUE"), QStringLiteral("Directorio"), 5200}},
                           QStringLiteral("Mantenimiento de Puestos"), kBusquedaPuestos)
{
    // QFileDialog takes the starting folder before the filter, the reverse of this function's own
    // order, so the last two arguments are swapped here.
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    resize(720, 520);
    grid()->setMaxGroups(2, QStringLiteral("Sólo se permite agrupar por dos campos diferentes"));
    // The listing tool of the shared toolbar does nothing here.
    if (QAction* a = herramienta(QStringLiteral("ID_Imprimir"))) a->setVisible(false);

    auto* marco = new QGroupBox(QStringLiteral(" Datos del puesto "), this);
    marco->setObjectName(QStringLiteral("fraPuesto"));
    auto* f = new QFormLayout(marco);
    txtCodigoPuesto = new TextField(marco);
    txtCodigoPuesto->setObjectName(QStringLiteral("txtCodigoPuesto"));
    txtCodigoPuesto->setMaxLength(4);
    txtCodigoPuesto->setMaximumWidth(80);
    // The pattern lets through nothing but digits, up to four, and also an empty box; it is
    // Guardar that insists on a value.
    txtCodigoPuesto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), txtCodigoPuesto));
    txtCodigoPuesto->setToolTip(QStringLiteral("Introduzca el código del puesto"));
    Funciones::setTag(txtCodigoPuesto, QStringLiteral("Código"));
    txtCodigoPuesto->installEventFilter(this);
    txtNombrePuesto = new TextField(marco);
    txtNombrePuesto->setObjectName(QStringLiteral("txtNombrePuesto"));
    txtNombrePuesto->setMaxLength(30);
    txtNombrePuesto->setToolTip(QStringLiteral("Introduzca el nombre del puesto"));
    Funciones::setTag(txtNombrePuesto, QStringLiteral("Nombre"));
    txtDirPuesto = new CampoRuta(QStringLiteral("txtDirPuesto"), 150, marco);
    txtDirPuesto->edit()->setToolTip(
        QStringLiteral("Especifique el directorio donde reside la base de datos del puesto"));
    Funciones::setTag(txtDirPuesto->edit(), QStringLiteral("Directorio Puesto"));
    connect(txtDirPuesto, &CampoRuta::elegir, this, [this] { eligeCarpeta(); });
    txtDirPuesto->compruebaAlSalir(prompter_, true);
    // Each label's letter takes the focus to its box: the row makes the box the label's buddy, the path's text box.
    f->addRow(QStringLiteral("&Código:"), txtCodigoPuesto);
    f->addRow(QStringLiteral("&Nombre:"), txtNombrePuesto);
    auto* lblDirPuesto = new QLabel(QStringLiteral("Direct&orio Puesto:"), marco);
    lblDirPuesto->setBuddy(txtDirPuesto->edit());
    f->addRow(lblDirPuesto, txtDirPuesto);
    cuerpo()->addWidget(marco);
    conectaCambios(marco);
    Inicia();
}

QWidget* frmPuestos::campoCodigo() const { return txtCodigoPuesto; }

// Filling the boxes happens between SetCargando(true) and FinCarga, and FinCarga runs whether or
// not a record was read. Without a record the boxes, codigoLeido_ and sello_ keep what they had.
void frmPuestos::CargaDatos()
{
    SetCargando(true);
    txtDirPuesto->setEnabled(true);
    DatosPuesto p;
    bool hay = false;
    // A failed read counts as no record, even if hay was set before the failure.
    if (!LeePuesto(datos_, *prompter_, codigoActual(), p, hay)) hay = false;
    if (hay) {
        txtCodigoPuesto->setText(p.codigo);
        txtNombrePuesto->setText(p.nombre);
        txtDirPuesto->setText(p.carpeta);
        codigoLeido_ = p.codigo;
        sello_ = p.sello;
    }
    FinCarga(hay);
}

void frmPuestos::NuevoRegistro()
{
    SetCargando(true);
    txtCodigoPuesto->clear();
    txtNombrePuesto->clear();
    txtDirPuesto->setText(QString());
    // An empty codigoLeido_ tells the later check and the save that no stored record lies behind
    // the boxes, so the code of the previous record must not linger.
    codigoLeido_.clear();
    sello_ = QVariant();
    SetNuevo(true);
    Limpia();
}

// The code is rewritten in the box first, so that the user sees the same form that is checked. The
// code as read goes along with it, for comparison with the one typed.
bool frmPuestos::compruebaCodigo()
{
    txtCodigoPuesto->setText(RellenaCodigo(txtCodigoPuesto->text()));
    return CompruebaCodigoPuesto(datos_, *prompter_, codigoLeido_, txtCodigoPuesto->text());
}

bool frmPuestos::eventFilter(QObject* watched, QEvent* event)
{
    // The conditions run from left to right, so the check, which may show a message, comes last
    // and only for a move to another box of a visible window. The focus goes back through a zero
    // timer because the move is still under way while this event is handled; setting it at once
    // would be undone by that move.
    if (watched == txtCodigoPuesto && Funciones::SaleDentroDeVentana(event) && isVisible() && !compruebaCodigo())
        QTimer::singleShot(0, txtCodigoPuesto, [this] { txtCodigoPuesto->setFocus(); });
    return VentanaMantenimiento::eventFilter(watched, event);
}

bool frmPuestos::Guardar()
{
    // Saving from the keyboard can leave the focus in the code box, whose check on leaving has
    // then not run yet.
    if (focusWidget() == txtCodigoPuesto && !compruebaCodigo()) return false;
    txtCodigoPuesto->setText(RellenaCodigo(txtCodigoPuesto->text()));
    if (!Funciones::Relleno(txtCodigoPuesto, nullptr, 0, *prompter_)) return false;
    // Code and name are compulsory; the directory is not tested for being filled.
    if (!Funciones::Relleno(txtNombrePuesto, nullptr, 0, *prompter_)) return false;
    const DatosPuesto p{txtCodigoPuesto->text(), txtNombrePuesto->text(), txtDirPuesto->text(), sello_};
    if (!GuardaPuesto(datos_, *prompter_, codigoLeido_, p)) return false;
    // Set only after a successful save, since codigoGuardado() passes it to the base window as the
    // code just stored.
    guardado_ = p.codigo;
    return true;
}

bool frmPuestos::Borrar(const QString& codigo) { return BorraPuesto(datos_, *prompter_, codigo); }

void frmPuestos::eligeCarpeta()
{
    const QString actual = txtDirPuesto->text();
    // A text with a dot is taken for a file and the dialog opens in its folder:
    // "C:/datos/surcano.mdb" starts in "C:/datos". A text without one is used as it stands.
    const QString inicio = actual.contains(QLatin1Char('.')) ? QFileInfo(actual).absolutePath() : actual;
    const QString elegido =
        eligeFichero(QStringLiteral("Directorio del Puesto"), QStringLiteral("surcano (surcano.mdb)"), inicio);
    // Cancelling gives an empty name, which leaves both the path and the modified state alone.
    if (elegido.isEmpty()) return;
    txtDirPuesto->setText(CarpetaDeFichero(elegido));
    // The path came from the dialog and not from typing, so the change is marked explicitly.
    MarcaModificado();
}
