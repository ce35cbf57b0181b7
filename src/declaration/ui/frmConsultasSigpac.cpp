/*
 * Offers three query dialogs on SIGPAC references, built on a base that holds the province,
 * municipality, polygon and parcel fields. The base checks the two codes when focus leaves them,
 * opens pick lists with F4 and makes Enter move to the next field. One dialog shows the figures of
 * a single recinto, another lists the recintos of a parcel and previews them, and the third lists
 * recintos with changed geometry. A derived constructor has to call construyeReferencia, since
 * that lays out the fields and installs the event filter. The figures come from a separate
 * database passed as a pointer that may be null; code checks and pick lists use datos_.
 */
#include "declaration/ui/frmConsultasSigpac.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "applicants/recintos.h"
#include "declaration/recintos_cambiados.h"
#include "declaration/rpt_recintos_sigpac.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_numeros.h"
#include "shell/ui/codigos.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/frmVistaPrevia.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/window_prompter.h"

namespace {

// Makes a sunken, right-aligned box for a figure. The object name lets the label be found among
// the dialog's children; a box for text has to change the alignment afterwards.
QLabel* cifraSigpac(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Captions under the pictures, at the style's size.
constexpr Toolbar::FormaBarra kBarraSigpac = {.estilo = Qt::ToolButtonTextUnderIcon, .lado = 0};

// The identifiers are used twice: as the texts the handler compares and as the keys of the
// herramientas map, by which tools are enabled. Renaming one means changing those places too.
constexpr Toolbar::Herramienta kHerramientasCCat[] = {
    {"ID_Salir", "Salir", "", Toolbar::kSinIcono},
    {"ID_Imprimir", "Imprimir", "", Toolbar::kSinIcono},
    {"ID_Actualizar", "Actualizar", "", Toolbar::kSinIcono},
};

// The printing tool does nothing here.
constexpr Toolbar::Herramienta kHerramientasRecCamb[] = {
    {"ID_Salir", "Salir", "", Toolbar::kSinIcono},
    {"ID_Imprimir", "Imprimir", "", Toolbar::kSinIcono},
};

}  // namespace

// Creates the fields but leaves them out of any layout, because the derived dialogs differ in what
// goes around them. givenOrOwn receives propio_ during initialisation, so propio_ must be declared
// ahead of prompter_ in the class.
ReferenciaSigpacBase::ReferenciaSigpacBase(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(WindowPrompter::givenOrOwn(prompter, this, propio_))
{
    using namespace FieldFactory;
    txtSIGCodPrv = texto(this, QStringLiteral("txtSIGCodPrv"), 2, 0,
                         QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombre"), true);
    // The key pairs the province with the cadastral code, so the province has to be right before
    // this code can be checked.
    txtSIGCodMun = texto(this, QStringLiteral("txtSIGCodMun"), 3, 0,
                         QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCatast|lblMunNombre"), true);
    txtSIGPoligo = entero(this, QStringLiteral("txtSIGPoligo"));
    txtSIGParce = entero(this, QStringLiteral("txtSIGParce"));
    lblPrvNombre = descripcion(this, QStringLiteral("lblPrvNombre"));
    lblMunNombre = descripcion(this, QStringLiteral("lblMunNombre"));
}

// Kept in this source, where the types of the members are known in full.
ReferenciaSigpacBase::~ReferenciaSigpacBase() = default;

// Lays out the shared fields in a frame and returns it for the caller to place. The first extra
// widget, if there is one, goes beside the parcel under the caption Recinto; further ones would
// get the event filter but no place in the grid.
QWidget* ReferenciaSigpacBase::construyeReferencia(QList<QWidget*> extra)
{
    auto* caja = FieldFactory::marco(this, QStringLiteral("Referencia SIGPAC"));
    auto* g = new QGridLayout(caja);
    FieldFactory::fila(g, 0, 0, QStringLiteral("Provincia:"), txtSIGCodPrv);
    g->addWidget(lblPrvNombre, 0, 2, 1, 3);
    FieldFactory::fila(g, 1, 0, QStringLiteral("Municipio:"), txtSIGCodMun);
    g->addWidget(lblMunNombre, 1, 2, 1, 3);
    FieldFactory::fila(g, 2, 0, QStringLiteral("Polígono:"), txtSIGPoligo);
    FieldFactory::fila(g, 2, 2, QStringLiteral("Parcela:"), txtSIGParce);
    if (!extra.isEmpty()) FieldFactory::fila(g, 2, 4, QStringLiteral("Recinto:"), extra.first());
    g->setColumnStretch(5, 1);
    // The extra widgets are included so that Enter moves on from the recinto field just as it does
    // from the other four.
    for (QWidget* w : QList<QWidget*>{txtSIGCodPrv, txtSIGCodMun, txtSIGPoligo, txtSIGParce} + extra)
        w->installEventFilter(this);
    return caja;
}

// Clearing a code from the program sets off no check, so the two names must be emptied here as
// well. A derived dialog with a recinto field resets that one itself.
void ReferenciaSigpacBase::limpiaReferencia()
{
    for (QLineEdit* l : {static_cast<QLineEdit*>(txtSIGCodPrv), static_cast<QLineEdit*>(txtSIGCodMun)}) l->clear();
    txtSIGPoligo->setValue(0);
    txtSIGParce->setValue(0);
    lblPrvNombre->clear();
    lblMunNombre->clear();
}

// Handles three things for the filtered fields: Enter, F4 on the two codes, and the check when a
// code loses focus. Returning true ends the event there; the rest goes on to QDialog.
bool ReferenciaSigpacBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter is used up here, so it cannot go on to press a default button of the dialog while
        // a reference is being typed.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Alt is ruled out so that Alt+F4 keeps its usual meaning of closing the window.
        if (k->key() == Qt::Key_F4 && !(k->modifiers() & Qt::AltModifier) &&
            (watched == txtSIGCodPrv || watched == txtSIGCodMun)) {
            frmLookUp v(this);
            v.oDatos = &datos_;
            v.prompter = prompter_;
            if (watched == txtSIGCodPrv) {
                v.sTabla = QStringLiteral("lookProvincias");
                v.oControl1 = txtSIGCodPrv;
                v.oControl2 = lblPrvNombre;
            } else {
                // The municipality list depends on the province, so a refused province opens no
                // list. The key still counts as handled.
                if (!Funciones::CompruebaCodigo(this, txtSIGCodPrv, datos_, *prompter_)) return true;
                const QString prv = txtSIGCodPrv->text().trimmed();
                datos_.ParamQuery(QStringLiteral("[PROVINCIA]"), prv);
                // A blank province brings up the list of all provinces, and oControl3 then lets
                // the choice fill in the province too.
                v.sTabla = prv.isEmpty() ? QStringLiteral("lookMunicipios (Todas las provincias)")
                                         : QStringLiteral("lookMunicipios");
                v.oControl1 = txtSIGCodMun;
                v.oControl2 = lblMunNombre;
                v.oControl3 = txtSIGCodPrv;
            }
            v.exec();
            // Checks the code now in the field, whether picked or left as it was when the list was
            // closed.
            Funciones::CompruebaCodigo(this, static_cast<QLineEdit*>(watched), datos_, *prompter_);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && (watched == txtSIGCodPrv || watched == txtSIGCodMun)) {
        // A refused code gets the focus back, which holds the user on the field until the code is
        // accepted.
        if (!Funciones::CompruebaCodigo(this, static_cast<QLineEdit*>(watched), datos_, *prompter_))
            static_cast<QWidget*>(watched)->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// Builds the dialog for a single recinto. The figure boxes are kept in resultado under short keys,
// so that Aceptar and Cancelar can reach them without a member for each.
frmCSigPAC::frmCSigPAC(cClaseDatosDAO* sigpac, cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : ReferenciaSigpacBase(datos, prompter, parent), sigpac_(sigpac)
{
    setObjectName(QStringLiteral("frmCSigPAC"));
    setWindowTitle(QStringLiteral("Consulta SIGPAC"));
    txtSIGRecint = FieldFactory::entero(this, QStringLiteral("txtSIGRecint"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(construyeReferencia({txtSIGRecint}));
    auto* datosSig = FieldFactory::marco(this, QStringLiteral("Datos SIGPAC"));
    auto* g = new QGridLayout(datosSig);
    // The first text of each pair is the key in resultado and, after "lbl", the object name; the
    // second is the visible caption. The keys given to pon in Aceptar must match these, as an
    // unknown key would yield a null label.
    const char* cifras[][2] = {{"Superficie", "Superficie TOTAL (ha):"},
                               {"Uso", "Uso:"},
                               {"CoeReg", "Coeficiente de regadío:"},
                               {"CoePas", "Coeficiente de pastos:"},
                               {"SupEle", "Superficie elegible (ha):"},
                               {"Alm", "Almendros:"},
                               {"Pis", "Pistachos:"},
                               {"Alg", "Algarrobos:"},
                               {"Ave", "Avellanos:"},
                               {"Nog", "Nogales:"}};
    int i = 0;
    for (const auto& c : cifras) {
        QLabel* l = cifraSigpac(this, QStringLiteral("lbl") + QLatin1String(c[0]));
        resultado.insert(QLatin1String(c[0]), l);
        // Two figures share a grid row, each taking a caption and a value column. CoePas, for
        // example, has i = 3, which gives row 1, caption in column 2 and value in column 3.
        g->addWidget(new QLabel(QString::fromUtf8(c[1]), this), i / 2, (i % 2) * 2, Qt::AlignRight);
        g->addWidget(l, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    QLabel* nombre = cifraSigpac(this, QStringLiteral("lblNombreUso"));
    nombre->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    resultado.insert(QStringLiteral("NombreUso"), nombre);
    // After the loop i is 10 and the figures fill rows 0 to 4, so the name of the use goes to row
    // 6, across columns 1 to 3.
    g->addWidget(nombre, i / 2 + 1, 1, 1, 3);
    v->addWidget(datosSig);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAceptar->setAutoDefault(false);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    v->addLayout(botones);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmCSigPAC::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCSigPAC::Cancelar);
    // Called last because it needs the recinto field and the full resultado map; it gives the
    // boxes their starting texts.
    Cancelar();
}

// Empties the form without closing it. The use and its name become blank and the remaining figures
// show 0.
void frmCSigPAC::Cancelar()
{
    limpiaReferencia();
    txtSIGRecint->setValue(0);
    for (auto it = resultado.begin(); it != resultado.end(); ++it)
        it.value()->setText(it.key() == QLatin1String("Uso") || it.key() == QLatin1String("NombreUso")
                                ? QString()
                                : QStringLiteral("0"));
}

void frmCSigPAC::Aceptar()
{
    // Without a database there is nothing to query, and the form stays as it is.
    if (!sigpac_) return;
    // Wiped before the lookup, so that a failed one does not leave the figures of the previous
    // recinto beside the new reference.
    for (auto it = resultado.begin(); it != resultado.end(); ++it)
        it.value()->setText(it.key() == QLatin1String("Uso") || it.key() == QLatin1String("NombreUso")
                                ? QString()
                                : QStringLiteral("0"));
    Funciones::RecintoSigpac r;
    Error e;
    // A false result has two meanings, told apart by e: with an error the message names the
    // database path, and without one the recinto is simply not in the data.
    if (!Funciones::LeeRecintoSigpac(*sigpac_, txtSIGCodPrv->text(), txtSIGCodMun->text(), int(txtSIGPoligo->value()),
                                     txtSIGParce->value(), int(txtSIGRecint->value()), r, e)) {
        if (e)
            prompter_->message(QStringLiteral("No se encontró la base de datos ") +
                                   QDir::toNativeSeparators(sigpac_->Conexion().path()),
                               Icon::Critical);
        else
            prompter_->message(QStringLiteral("El recinto no figura en el CD-ROM"));
        return;
    }
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    // Writes only non-zero values, since the boxes already show 0. Figures use Spanish formatting,
    // so 12.5 with two decimals becomes "12,50".
    const auto pon = [&](const char* clave, double v, int decimales) {
        if (v != 0) resultado.value(QLatin1String(clave))->setText(es.toString(v, 'f', decimales));
    };
    pon("Superficie", r.supTot, 2);
    // With no use code both boxes stay blank. The name is looked up through datos_, not in the
    // database that gave the recinto.
    if (!r.codUso.isEmpty()) {
        resultado.value(QStringLiteral("Uso"))->setText(r.codUso);
        resultado.value(QStringLiteral("NombreUso"))->setText(Solicitantes::NombreUsoSigpac(datos_, r.codUso));
    }
    pon("CoeReg", r.coeReg, 0);
    pon("SupEle", r.supEle, 2);
    pon("Alm", r.numAlm, 0);
    pon("Pis", r.numPis, 0);
    pon("Alg", r.numAlg, 0);
    pon("Ave", r.numAve, 0);
    pon("Nog", r.numNog, 0);
}

// Builds the dialog that lists the recintos of a parcel. Recintos fills both the grid and
// recintos_, and Imprimir later works from recintos_.
frmCCatSigPac::frmCCatSigPac(cClaseDatosDAO* sigpac, cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : ReferenciaSigpacBase(datos, prompter, parent), sigpac_(sigpac)
{
    setObjectName(QStringLiteral("frmCCatSigPac"));
    setWindowTitle(QStringLiteral("Consulta recintos SIGPAC"));
    auto* v = new QVBoxLayout(this);
    herramientas = Toolbar::crea(this, kHerramientasCCat, [this](const QString& id) {
        if (id == QLatin1String("ID_Salir")) {
            // accept hides the dialog without destroying it, so the reference is cleared for the
            // case that the same object is shown again.
            limpiaReferencia();
            accept();
        } else if (id == QLatin1String("ID_Imprimir")) {
            Imprimir();
        }
    });
    QToolBar* tlb = Toolbar::creaBarra(this, QStringLiteral("tlbCCatSigPac"), {}, kBarraSigpac);
    Toolbar::anadeTabla(tlb, herramientas, kHerramientasCCat);
    v->addWidget(tlb);
    auto* fila = new QHBoxLayout;
    fila->addWidget(construyeReferencia(), 1);
    cmdRecintos = new QPushButton(QStringLiteral("&Recintos"), this);
    cmdRecintos->setObjectName(QStringLiteral("cmdRecintos"));
    cmdRecintos->setAutoDefault(false);
    fila->addWidget(cmdRecintos, 0, Qt::AlignBottom);
    v->addLayout(fila);
    connect(cmdRecintos, &QPushButton::clicked, this, &frmCCatSigPac::Recintos);
    jgrRecintos = new DataGrid(this);
    jgrRecintos->setObjectName(QStringLiteral("jgrRecintos"));
    const auto der = Qt::AlignRight | Qt::AlignVCenter;
    // The order of these nine columns must match the order of the values that Recintos puts in
    // fila.
    QList<GridColumn> cols{GridColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 1000),
                           GridColumn(QStringLiteral("Polígono"), QStringLiteral("Polígono"), 900, der),
                           GridColumn(QStringLiteral("Parcela"), QStringLiteral("Parcela"), 900, der),
                           GridColumn(QStringLiteral("Recinto"), QStringLiteral("Recinto"), 900, der),
                           GridColumn(QStringLiteral("% Regadío"), QStringLiteral("% Regadío"), 1000, der),
                           GridColumn(QStringLiteral("% Pastoreo"), QStringLiteral("% Pastoreo"), 1000, der),
                           GridColumn(QStringLiteral("Uso"), QStringLiteral("Uso"), 700),
                           GridColumn(QStringLiteral("Superficie (Ha)"), QStringLiteral("Superficie (Ha)"), 1400, der,
                                      QStringLiteral("##,##0.00")),
                           GridColumn(QStringLiteral("Sup.Elegible (Ha)"), QStringLiteral("Sup.Elegible (Ha)"), 1500,
                                      der, QStringLiteral("##,##0.00"))};
    // Column 5 is the pasture percentage. It is hidden and not removed, so the columns after it
    // keep their positions.
    cols[5].visible = false;
    jgrRecintos->setColumns(cols);
    jgrRecintos->setGroupBoxVisible(false);
    v->addWidget(jgrRecintos, 1);
    // Printing stays off until a search finds recintos.
    herramientas.value(QStringLiteral("ID_Imprimir"))->setEnabled(false);
    // LetAnadir still has its initial value at this point. Recintos reads it again, so a value set
    // after construction takes effect with the next search.
    herramientas.value(QStringLiteral("ID_Actualizar"))->setEnabled(LetAnadir);
    resize(900, 520);
}

// Goes from cheap checks to the query: first that the four fields are filled, then that both codes
// are accepted. A failed check returns early and leaves the previous list on screen.
void frmCCatSigPac::Recintos()
{
    herramientas.value(QStringLiteral("ID_Actualizar"))->setEnabled(LetAnadir);
    for (QWidget* w : {static_cast<QWidget*>(txtSIGCodPrv), static_cast<QWidget*>(txtSIGCodMun),
                       static_cast<QWidget*>(txtSIGPoligo), static_cast<QWidget*>(txtSIGParce)})
        if (!Funciones::Relleno(w, nullptr, 0, *prompter_)) return;
    if (!Funciones::CompruebaCodigo(this, txtSIGCodPrv, datos_, *prompter_) ||
        !Funciones::CompruebaCodigo(this, txtSIGCodMun, datos_, *prompter_))
        return;
    // Emptied only after the checks have passed, so the list and the printing tool change together
    // at the end.
    recintos_.clear();
    Error e;
    // With no database the reference is cleared, and the code below then shows an empty grid and
    // turns printing off.
    if (!sigpac_) {
        limpiaReferencia();
    } else if (!Funciones::RecintosParcelaSigpac(*sigpac_, txtSIGCodPrv->text(), txtSIGCodMun->text(),
                                                 int(txtSIGPoligo->value()), txtSIGParce->value(), recintos_, e)) {
        // As in the single query, an error means trouble with the database, while no error means
        // that the parcel was not found.
        if (e)
            prompter_->message(QStringLiteral("No se encontró la base de datos ") +
                                   QDir::toNativeSeparators(sigpac_->Conexion().path()),
                               Icon::Critical);
        else
            prompter_->message(QStringLiteral("No se ha encontrado la referencia a esta parcela en el CD de SIGPAC"));
    }
    // The grid takes its data by column: a[c] holds the values of column c. Three recintos thus
    // give nine lists of three values, not three lists of nine.
    Funciones::RowArray a(9);
    for (const Funciones::RecintoSigpac& r : recintos_) {
        const QVariantList fila{r.codMun,
                                r.poligono,
                                r.parcela,
                                r.recinto,
                                r.coeReg,
                                r.coePas,
                                r.codUso,
                                Funciones::Redondea(r.supTot, 2),
                                Funciones::Redondea(r.supEle, 2)};
        for (int c = 0; c < 9; ++c) a[c].append(fila[c]);
    }
    // This also runs after a failed search. No recintos means nine empty lists and a count of 0,
    // which clears the old rows.
    jgrRecintos->setRows(a, int(recintos_.size()));
    herramientas.value(QStringLiteral("ID_Imprimir"))->setEnabled(!recintos_.isEmpty());
}

void frmCCatSigPac::Imprimir()
{
    if (recintos_.isEmpty()) return;
    // The report gets the stored recintos, whose areas are not rounded as they are in the grid,
    // and headings made of code and name.
    rptRecintosSigOlei rpt(recintos_, txtSIGCodPrv->text() + QStringLiteral(" ") + lblPrvNombre->text(),
                           txtSIGCodMun->text() + QStringLiteral(" ") + lblMunNombre->text(),
                           int(txtSIGPoligo->value()), txtSIGParce->value());
    rpt.LetOlivar = false;
    // rpt is declared before the preview that points to it, so it is destroyed after it. RunReport
    // needs the report and the prompter set, and exec holds this method until the window is
    // closed.
    frmVistaPrevia v(this);
    v.setWindowTitle(QStringLiteral("Listado de Recintos"));
    v.rpt = &rpt;
    v.prompter = prompter_;
    v.RunReport();
    v.exec();
}

// Builds the dialog for recintos whose geometry has changed. Its reference goes down to the
// recinto, so that field is handed to the base as an extra.
frmCRecCambSigPac::frmCRecCambSigPac(cClaseDatosDAO* incidencias, cClaseDatosADO& datos, Prompter* prompter,
                                     QWidget* parent)
    : ReferenciaSigpacBase(datos, prompter, parent), incidencias_(incidencias)
{
    setObjectName(QStringLiteral("frmCRecCambSigPac"));
    setWindowTitle(QStringLiteral("Recintos con cambios en la geometría - SIGPAC"));
    txtSIGRecinto = FieldFactory::entero(this, QStringLiteral("txtSIGRecinto"));
    auto* v = new QVBoxLayout(this);
    const auto acciones = Toolbar::crea(this, kHerramientasRecCamb, [this](const QString& id) {
        if (id != QLatin1String("ID_Salir")) return;
        // The base clears only its own fields and names, so the recinto is set to 0 separately
        // before the dialog is hidden.
        limpiaReferencia();
        txtSIGRecinto->setValue(0);
        accept();
    });
    QToolBar* tlb = Toolbar::creaBarra(this, QStringLiteral("tlbCRecCambSigPac"), {}, kBarraSigpac);
    Toolbar::anadeTabla(tlb, acciones, kHerramientasRecCamb);
    v->addWidget(tlb);
    auto* fila = new QHBoxLayout;
    fila->addWidget(construyeReferencia({txtSIGRecinto}), 1);
    cmdCargar = new QPushButton(QStringLiteral("&Cargar Recintos SIGPAC"), this);
    cmdCargar->setObjectName(QStringLiteral("cmdCargar"));
    cmdCargar->setAutoDefault(false);
    fila->addWidget(cmdCargar, 0, Qt::AlignBottom);
    v->addLayout(fila);
    connect(cmdCargar, &QPushButton::clicked, this, &frmCRecCambSigPac::CargarRecintos);
    jgrRecintos = new DataGrid(this);
    jgrRecintos->setObjectName(QStringLiteral("jgrRecCambSigPac"));
    const auto der = Qt::AlignRight | Qt::AlignVCenter;
    // The eight columns follow the order of the values listed in CargarRecintos; a new column has
    // to be added in both places and to the size of the array there.
    jgrRecintos->setColumns({GridColumn(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 900),
                             GridColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 900),
                             GridColumn(QStringLiteral("Polígono"), QStringLiteral("Polígono"), 900, der),
                             GridColumn(QStringLiteral("Parcela"), QStringLiteral("Parcela"), 900, der),
                             GridColumn(QStringLiteral("Recinto"), QStringLiteral("Recinto"), 900, der),
                             GridColumn(QStringLiteral("Uso"), QStringLiteral("Uso"), 700),
                             GridColumn(QStringLiteral("Superficie (Ha)"), QStringLiteral("Superficie (Ha)"), 1400, der,
                                        QStringLiteral("##,##0.00")),
                             GridColumn(QStringLiteral("Area de Corte (Ha)"), QStringLiteral("Area de Corte (Ha)"),
                                        1600, der, QStringLiteral("##,##0.00"))});
    jgrRecintos->setGroupBoxVisible(false);
    v->addWidget(jgrRecintos, 1);
    resize(900, 460);
}

// Asks for the five fields, stopping at the first that is not filled, then queries and refills the
// grid.
void frmCRecCambSigPac::CargarRecintos()
{
    for (QWidget* w :
         {static_cast<QWidget*>(txtSIGCodPrv), static_cast<QWidget*>(txtSIGCodMun), static_cast<QWidget*>(txtSIGPoligo),
          static_cast<QWidget*>(txtSIGParce), static_cast<QWidget*>(txtSIGRecinto)})
        if (!Funciones::Relleno(w, nullptr, 0, *prompter_)) return;
    QList<Declaracion::RecintoCambiado> l;
    Error e;
    if (incidencias_)
        l = Declaracion::ConsultaRecintosCambiados(*incidencias_, txtSIGCodPrv->text(), txtSIGCodMun->text(),
                                                   txtSIGPoligo->value(), txtSIGParce->value(), txtSIGRecinto->value(),
                                                   e);
    // The place of the failure is added before it is reported. The method then goes on, so the
    // grid is refilled with whatever l holds.
    if (e) {
        e.at(objectName(), QStringLiteral("CargaJgr"));
        prompter_->reportError(e);
    }
    // Stored by column, as in the parcel list: two recintos give eight lists of two values.
    Funciones::RowArray a(8);
    for (const Declaracion::RecintoCambiado& r : l) {
        const QVariantList f{r.provincia, r.municipio, r.poligono,   r.parcela,
                             r.recinto,   r.uso,       r.superficie, r.areaCorte};
        for (int c = 0; c < 8; ++c) a[c].append(f[c]);
    }
    jgrRecintos->setRows(a, int(l.size()));
    // Testing e keeps a failed query from also being announced as a recinto without changes.
    if (l.isEmpty() && !e)
        prompter_->message(QStringLiteral("No hay cambios en la geometria para este recinto"), Icon::None);
}
