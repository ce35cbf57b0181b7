/*
 * Runs the "Ayudas ZMZD" form of one application: kind of farm, residence address, declarations
 * and documents handed in. The constructor registers the controls by field name: boxes in
 * casillas_, texts in textos_, and these together with the quotas in controles_. cargaDatos()
 * reads the row into guardados_ and either shows it or starts an empty form with the applicant's
 * address. recoge() turns the controls back into a row, which guarda() has checked and stored
 * before keeping it as guardados_. The aplica methods empty and lock what depends on an unticked
 * box; address codes are checked on leaving the field and can be picked from a look-up.
 */
#include "schemes/ui/frmICR.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"
#include "shell/ui/codigos.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasICR[] = {kGuardar, kSalir, kDeshacer, kBorrar};
constexpr int kAnchoDocumento = 820;  // pixels of a document box's caption before it breaks

}  // namespace

frmICR::frmICR(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmICR"), QStringLiteral("Ayudas ZMZD"), kHerramientasICR,
                            true, parent)
{
    barra->setObjectName(QStringLiteral("tlbICR"));
    // Registers the box twice: casillas_ serves loading, clearing and collecting, while controles_
    // lets guarda() find the control of a field that failed the check. The optional width is for
    // long captions.
    const auto marca = [this](QWidget* padre, const char* nombre, const char* campo, const QString& titulo,
                              const QString& textoAyuda, int ancho = 0) {
        QCheckBox* c = casilla(padre, nombre, titulo, ancho);
        if (!textoAyuda.isEmpty()) ayuda(c, textoAyuda);
        casillas_.append({c, QLatin1String(campo)});
        controles_.insert(QLatin1String(campo), c);
        return c;
    };
    // Same double registration for texts. The length limits typing to what the caller states for
    // the field, 9 characters for a CIF for example.
    const auto texto = [this](QWidget* padre, const char* nombre, const char* campo, int longitud,
                              const QString& textoAyuda, const QString& tag = {}) {
        auto* t = new TextField(padre);
        t->setObjectName(QLatin1String(nombre));
        t->setMaxLength(longitud);
        if (!textoAyuda.isEmpty()) ayuda(t, textoAyuda);
        if (!tag.isEmpty()) Funciones::setTag(t, tag);
        vigila(t);
        textos_.append({t, QLatin1String(campo)});
        controles_.insert(QLatin1String(campo), t);
        return t;
    };
    // Quotas go into controles_ but not into textos_, because they are read and written as numbers
    // and not as text. limpia(), muestra() and recoge() therefore name both of them explicitly; a
    // further quota would have to be added in all three.
    const auto cuota = [this](QWidget* padre, const char* nombre, const QString& campo, const QString& textoAyuda) {
        auto* d = new DecimalField(padre);
        d->setObjectName(QLatin1String(nombre));
        d->setMaxLength(6);
        d->setMaximumWidth(80);
        Funciones::setTag(d, Complementarias::kTagCuota);
        ayuda(d, textoAyuda);
        vigila(d);
        controles_.insert(campo, d);
        return d;
    };
    const auto etiqueta = [](QWidget* padre, const QString& titulo, QWidget* campo) {
        auto* l = new QLabel(titulo, padre);
        l->setBuddy(campo);
        return l;
    };

    // The kind of farm.
    vsExplotacion = new QGroupBox(QStringLiteral("Tipo de Explotación"), this);
    vsExplotacion->setObjectName(QStringLiteral("vsExplotacion"));
    auto* g = new QGridLayout(vsExplotacion);
    chkICRExpInd = marca(vsExplotacion, "chkICRExpInd", "FICREXPIND", QStringLiteral("Individual"),
                         QStringLiteral("Marque la casilla si la explotación es individual"));
    chkICRExpPri = marca(vsExplotacion, "chkICRExpPri", "FICREXPPRI", QStringLiteral("Explotación prioritaria"),
                         QStringLiteral("Marque la casilla si la explotación individual está registrada como "
                                        "Explotación Prioritaria"));
    // These are independent check boxes with no exclusive group around them, so ticking one form
    // of tenure does not untick another.
    vsRegimen = new QGroupBox(QStringLiteral("Régimen de tenencia"), vsExplotacion);
    vsRegimen->setObjectName(QStringLiteral("vsRegimen"));
    auto* r = new QHBoxLayout(vsRegimen);
    chkICRRegPro = marca(vsRegimen, "chkICRRegPro", "FICRREGPRO", QStringLiteral("Propiedad"),
                         QStringLiteral("Indique el régimen de tenencia de la explotación individual es en propiedad"));
    chkICRRegArr = marca(vsRegimen, "chkICRRegArr", "FICRREGARR", QStringLiteral("Arrendamiento"),
                         QStringLiteral("Indique el régimen de tenencia de la explotación individual es en "
                                        "arrendamiento"));
    chkICRRegOtr = marca(vsRegimen, "chkICRRegOtr", "FICRREGOTR", QStringLiteral("Otros"),
                         QStringLiteral("Indique el régimen de tenencia de la explotación individual es otro"));
    // The remittance record carries 15 characters of it.
    txtICRDesReg = texto(vsRegimen, "txtICRDesReg", "FICRDESREG", 15,
                         QStringLiteral("Introduzca la descripción del régimen de tenencia"));
    for (QWidget* w : {static_cast<QWidget*>(chkICRRegPro), static_cast<QWidget*>(chkICRRegArr),
                       static_cast<QWidget*>(chkICRRegOtr)})
        r->addWidget(w);
    r->addSpacing(12);
    r->addWidget(etiqueta(vsRegimen, QStringLiteral("Desc.:"), txtICRDesReg));
    txtICRDesReg->setMaximumWidth(180);
    r->addWidget(txtICRDesReg);
    r->addStretch(1);

    chkICRExpCoo = marca(vsExplotacion, "chkICRExpCoo", "FICREXPCOO", QStringLiteral("Cooperativa Trabajo Asociado"),
                         QStringLiteral("Marque la casilla si la explotación es una cooperativa"));
    txtICRRazCoo = texto(vsExplotacion, "txtICRRazCoo", "FICRRAZCOO", 40,
                         QStringLiteral("Introduzca la razón social de la cooperativa"), Complementarias::kTagRazon);
    txtICRCifCoo = texto(vsExplotacion, "txtICRCifCoo", "FICRCIFCOO", 9,
                         QStringLiteral("Introduzca el CIF de la Cooperativa"), Complementarias::kTagCif);
    campoCif(txtICRCifCoo, true);
    txtICRCuoCoo = cuota(vsExplotacion, "txtICRCuoCoo", Complementarias::kCuotaCooperativa,
                         QStringLiteral("Introduzca el porcentaje de participación del socio en la cooperativa"));
    chkICRExpSat = marca(vsExplotacion, "chkICRExpSat", "FICREXPSAT", QStringLiteral("Cooperativa Expl. Com. Tierra"),
                         QStringLiteral("Marque la casilla si la explotación es una Cooperativa de explotación "
                                        "comunitaria de la tierra."));
    txtICRRazSat = texto(vsExplotacion, "txtICRRazSat", "FICRRAZSAT", 40,
                         QStringLiteral("Introduzca la razón social de la  Cooperativa de explotación comunitaria de "
                                        "la tierra."),
                         Complementarias::kTagRazon);
    txtICRCifSat = texto(vsExplotacion, "txtICRCifSat", "FICRCIFSAT", 9,
                         QStringLiteral("Introduzca el CIF de la  Cooperativa de explotación comunitaria de la "
                                        "tierra."),
                         Complementarias::kTagCif);
    campoCif(txtICRCifSat, true);
    txtICRCuoSat = cuota(vsExplotacion, "txtICRCuoSat", Complementarias::kCuotaSAT,
                         QStringLiteral("Introduzca el porcentaje de participación del socio en la Cooperativa de "
                                        "explotación comunitaria de la tierra"));
    txtICRCifCoo->setMaximumWidth(110);
    txtICRCifSat->setMaximumWidth(110);
    g->addWidget(chkICRExpInd, 0, 0);
    g->addWidget(chkICRExpPri, 0, 1, 1, 7);
    g->addWidget(vsRegimen, 1, 1, 1, 7);
    // Both kinds of cooperative get the same row, differing only in the row number and the
    // controls passed: the box in column 0, then label and field in turn up to column 6.
    const auto lineaCooperativa = [&](int fila, QCheckBox* tipo, QLineEdit* razon, QLineEdit* cif, QLineEdit* c) {
        g->addWidget(tipo, fila, 0);
        g->addWidget(etiqueta(vsExplotacion, QStringLiteral("Razón social:"), razon), fila, 1);
        g->addWidget(razon, fila, 2);
        g->addWidget(etiqueta(vsExplotacion, QStringLiteral("CIF:"), cif), fila, 3);
        g->addWidget(cif, fila, 4);
        g->addWidget(etiqueta(vsExplotacion, QStringLiteral("Cuota:"), c), fila, 5);
        g->addWidget(c, fila, 6);
    };
    lineaCooperativa(2, chkICRExpCoo, txtICRRazCoo, txtICRCifCoo, txtICRCuoCoo);
    lineaCooperativa(3, chkICRExpSat, txtICRRazSat, txtICRCifSat, txtICRCuoSat);
    g->setColumnStretch(2, 1);
    cuerpo()->addWidget(vsExplotacion);

    // The residence address.
    vsDomici = new QGroupBox(QStringLiteral("Domicilio de residencia"), this);
    vsDomici->setObjectName(QStringLiteral("vsDomici"));
    auto* d = new QGridLayout(vsDomici);
    txtICRDomici =
        texto(vsDomici, "txtICRDomici", "FICRDOMICI", 50,
              QStringLiteral("Introduzca el domicilio de RESIDENCIA del solicitante"), Complementarias::kTagDireccion);
    txtICRCodPrv = texto(vsDomici, "txtICRCodPrv", "FICRCODPRV", 2,
                         QStringLiteral("Introduzca el código de la provincia de RESIDENCIA del solicitante"),
                         Complementarias::kTagProvincia);
    txtICRCodMun = texto(vsDomici, "txtICRCodMun", "FICRCODMUN", 3,
                         QStringLiteral("Introduzca el código del municipio de RESIDENCIA del solicitante"),
                         Complementarias::kTagMunicipio);
    const auto nombre = [&](const char* n) {
        auto* l = new QLabel(vsDomici);
        l->setObjectName(QLatin1String(n));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(260);
        return l;
    };
    // Without a focus policy a click leaves the focus where it was, so pressing the button does
    // not itself make the user leave the field.
    const auto boton = [&](QLineEdit* campo, const char* n) {
        auto* b = new QToolButton(vsDomici);
        b->setObjectName(QLatin1String(n));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, campo] { abreLookUp(campo); });
        return b;
    };
    for (QLineEdit* c : {static_cast<QLineEdit*>(txtICRCodPrv), static_cast<QLineEdit*>(txtICRCodMun)}) {
        // Digits only, and the pattern also accepts an empty text so that a code can be erased.
        // With the lengths given above, a province has at most 2 digits and a municipality at most
        // 3.
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), c));
        c->setMaximumWidth(50);
        // Lets eventFilter() see the search key pressed in either code field.
        c->installEventFilter(this);
        // The loop variable is captured by value, as the check runs long after the loop has ended.
        alSalir(c, [this, c] { return compruebaCodigo(c); });
    }
    // The names are for display and are not registered as fields, so recoge() stores the codes
    // alone.
    lblPrvNombre = nombre("lblPrvNombre");
    lblMunNombre = nombre("lblMunNombre");
    cmdBuscaPrv = boton(txtICRCodPrv, "cmdBuscaPrv");
    cmdBuscaMun = boton(txtICRCodMun, "cmdBuscaMun");
    d->addWidget(etiqueta(vsDomici, QStringLiteral("Dirección:"), txtICRDomici), 0, 0);
    d->addWidget(txtICRDomici, 0, 1, 1, 4);
    d->addWidget(etiqueta(vsDomici, QStringLiteral("Provincia:"), txtICRCodPrv), 1, 0);
    d->addWidget(txtICRCodPrv, 1, 1);
    d->addWidget(cmdBuscaPrv, 1, 2);
    d->addWidget(lblPrvNombre, 1, 3);
    d->addWidget(etiqueta(vsDomici, QStringLiteral("Municipio:"), txtICRCodMun), 2, 0);
    d->addWidget(txtICRCodMun, 2, 1);
    d->addWidget(cmdBuscaMun, 2, 2);
    d->addWidget(lblMunNombre, 2, 3);
    d->setColumnStretch(4, 1);
    cuerpo()->addWidget(vsDomici);

    // The two declarations.
    fraOtros = new QGroupBox(QStringLiteral("Otros datos"), this);
    fraOtros->setObjectName(QStringLiteral("fraOtros"));
    auto* o = new QVBoxLayout(fraOtros);
    chkICRCamAnt = marca(fraOtros, "chkICRCamAnt", "FICRCAMANT", QStringLiteral("Presentó ZMZD en la campaña anterior"),
                         QStringLiteral("Marque la casilla si presentó ICR en la campaña anterior"));
    chkICRJovAgr = marca(fraOtros, "chkICRJovAgr", "FICRJOVAGR",
                         QStringLiteral("Joven Agricultor incorporado a la actividad agraria en el último año"),
                         QStringLiteral("Indique si es joven agricultor incorporado a la actividad agraria en el "
                                        "último año"));
    o->addWidget(chkICRCamAnt);
    o->addWidget(chkICRJovAgr);
    cuerpo()->addWidget(fraOtros);

    // The documents handed in.
    Frame1 = new QGroupBox(QStringLiteral(" Documentación "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QGridLayout(Frame1);
    chkICRCeInem =
        marca(Frame1, "chkICRCeInem", "FICRCEINEM", QStringLiteral("Certificado SEPE de no percepción de desempleo"),
              QStringLiteral("Marque la casilla si aporta el certificado del ZUL de no percepción de "
                             "desempleo en los últimos 12 meses"),
              kAnchoDocumento);
    chkICRCerSAT = marca(Frame1, "chkICRCerSAT", "FICRCERSAT",
                         QStringLiteral("Certificado de la Cooperativa de Explotación Comunitaria de la Tierra en el "
                                        "que se indique el porcentaje de participación del socio"),
                         {}, kAnchoDocumento);
    chkICRCerSAT2 = marca(Frame1, "chkICRCerSAT2", "FICRCERSAT2",
                          QStringLiteral("Certificado de la Cooperativa de Trabajo Asociado en el que se indique el "
                                         "porcentaje de participación del socio"),
                          QStringLiteral("Marque la casilla si aporta certificado de la Coop en el que se indique el "
                                         "porcentaje de participación del socio que solicita la ayuda"),
                          kAnchoDocumento);
    // Shared by the two withholding certificates, which differ in the kind of cooperative named in
    // their captions.
    const QString ayudaRetenciones =
        QStringLiteral("Marque la casilla si aporta certificado de retenciones o pagos a cuenta de la Coop");
    chkICRCerRet =
        marca(Frame1, "chkICRCerRet", "FICRCERRET",
              QStringLiteral("Certificados de retenciones y pagos a cuenta, de los rendimientos del trabajo, "
                             "abonados por la Cooperativa de Explotación Comunitaria de la Tierra"),
              ayudaRetenciones, kAnchoDocumento);
    chkICRCerRet2 = marca(Frame1, "chkICRCerRet2", "FICRCERRET2",
                          QStringLiteral("Certificados de retenciones y pagos a cuenta, de los rendimientos del "
                                         "trabajo, abonados por la Cooperativa de Trabajo Asociado"),
                          ayudaRetenciones, kAnchoDocumento);
    chkICRCerCon =
        marca(Frame1, "chkICRCerCon", "FICRCERCON",
              QStringLiteral("Certificados de retenciones y pagos a cuenta, de los rendimientos del trabajo, "
                             "del cónyuge del año 2011"),
              QStringLiteral("Marque la casilla si aporta certificado de retenciones o pagos a cuenta del "
                             "solicitante o cónyuge en caso de declaración conjunta del IRPF del ejercicio "
                             "anterior"),
              kAnchoDocumento);
    chkICROtros = marca(Frame1, "chkICROtros", "FICROTROS", QStringLiteral("Otros"),
                        QStringLiteral("Marque la casilla si adjunta otros documentos"));
    // The remittance record carries 100 characters of it.
    txtICRDesdoc = texto(Frame1, "txtICRDesdoc", "FICRDESDOC", 100,
                         QStringLiteral("Introduzca la descripción de cualquier otro documento que adjunte a la "
                                        "solicitud"));
    // Needed for the Enter key handling in eventFilter().
    txtICRDesdoc->installEventFilter(this);
    // The six certificates with long captions fill rows 0 to 5 across both columns; row 6 then
    // holds the box for other documents with its description beside it.
    int fila = 0;
    for (QCheckBox* c : {chkICRCeInem, chkICRCerSAT, chkICRCerSAT2, chkICRCerRet, chkICRCerRet2, chkICRCerCon})
        f->addWidget(c, fila++, 0, 1, 2);
    f->addWidget(chkICROtros, fila, 0);
    f->addWidget(txtICRDesdoc, fila, 1);
    f->setColumnStretch(1, 1);
    cuerpo()->addWidget(Frame1);
    cuerpo()->addStretch(1);

    // Connected once the dependent controls exist. toggled is sent for changes made by code too,
    // so the handlers also run during loading, but not for a box that already has the requested
    // state.
    connect(chkICRExpInd, &QCheckBox::toggled, this, [this] { aplicaIndividual(); });
    connect(chkICRRegOtr, &QCheckBox::toggled, this, [this] { aplicaTenenciaOtros(); });
    connect(chkICRExpCoo, &QCheckBox::toggled, this, [this] { aplicaCooperativa(); });
    connect(chkICRExpSat, &QCheckBox::toggled, this, [this] { aplicaSAT(); });
    connect(chkICROtros, &QCheckBox::toggled, this, [this] { aplicaOtrosDocumentos(); });
    resize(900, 760);
}

// ---- dependent boxes

void frmICR::aplicaIndividual()
{
    const bool on = chkICRExpInd->isChecked();
    for (QCheckBox* c : {chkICRExpPri, chkICRRegPro, chkICRRegArr, chkICRRegOtr}) {
        // Unticked before being locked: recoge() reads boxes regardless of whether they are
        // enabled, so a hidden tick would be stored for a farm that is not individual.
        if (!on) c->setChecked(false);
        c->setEnabled(on);
    }
    // Called directly because chkICRRegOtr sends no signal if it was already unticked, and the
    // description's state has to be right in that case too.
    aplicaTenenciaOtros();
}

void frmICR::aplicaTenenciaOtros()
{
    const bool on = chkICRRegOtr->isChecked();
    // The description belongs to the "Otros" tenure alone; emptied here, it is saved as an empty
    // text. The same pattern of emptying and then locking is used by the methods below.
    if (!on) txtICRDesReg->clear();
    txtICRDesReg->setEnabled(on);
}

void frmICR::aplicaCooperativa()
{
    const bool on = chkICRExpCoo->isChecked();
    for (QLineEdit* c : {static_cast<QLineEdit*>(txtICRRazCoo), static_cast<QLineEdit*>(txtICRCifCoo),
                         static_cast<QLineEdit*>(txtICRCuoCoo)}) {
        // Razón social, CIF and quota go together, so unticking the box by mistake loses all
        // three; ticking it again brings back empty fields.
        if (!on) c->clear();
        c->setEnabled(on);
    }
    // Offered once the farmer works in such a cooperative, and kept.
    if (on) chkICRCeInem->setEnabled(true);
}

// The counterpart of aplicaCooperativa() for the other kind of cooperative. It does not touch
// chkICRCeInem, which is offered for Cooperativa Trabajo Asociado only.
void frmICR::aplicaSAT()
{
    const bool on = chkICRExpSat->isChecked();
    for (QLineEdit* c : {static_cast<QLineEdit*>(txtICRRazSat), static_cast<QLineEdit*>(txtICRCifSat),
                         static_cast<QLineEdit*>(txtICRCuoSat)}) {
        if (!on) c->clear();
        c->setEnabled(on);
    }
}

void frmICR::aplicaOtrosDocumentos()
{
    const bool on = chkICROtros->isChecked();
    if (!on) txtICRDesdoc->clear();
    txtICRDesdoc->setEnabled(on);
    // The cursor jumps to the description when the user ticks the box. While a row is being loaded
    // the same signal arrives, and cargando() keeps it from moving the focus.
    if (on && !cargando()) txtICRDesdoc->setFocus();
}

// ---- load

void frmICR::cargaDatos(Error& error)
{
    // The inner Error is a separate variable: the failure is reported here and the caller's error
    // stays as it was. The controls are not touched in that case.
    if (Error e = Complementarias::LeeICR(datos_, LetCifNif, solicitud(), guardados_)) {
        informa(e, "CargaICR");
        return;
    }
    if (guardados_.existe) {
        muestra();
    } else {
        // With no stored row the form is emptied and the applicant's own address is proposed.
        limpia(error);
        if (error) {
            informa(error, "CargaICR");
            // Already reported, so it is cleared and the caller goes on with the empty form, which
            // can still be filled in by hand.
            error = {};
        }
    }
}

void frmICR::limpia(Error& error)
{
    // Unticking sends signals only for boxes that were ticked, so the aplica calls further down
    // are needed to lock the dependent controls on a form that was already empty.
    for (auto& [c, campo] : casillas_) c->setChecked(false);
    for (auto& [t, campo] : textos_) t->clear();
    // The quotas are not in textos_, so the loop above does not reach them.
    txtICRCuoCoo->clear();
    txtICRCuoSat->clear();
    aplicaIndividual();
    aplicaCooperativa();
    aplicaSAT();
    aplicaOtrosDocumentos();
    // aplicaCooperativa() can enable this box but never disables it, so an empty form has to do so
    // here, after that call.
    chkICRCeInem->setEnabled(false);
    // Cleared before the codes are checked, so names from earlier data do not remain if the
    // address cannot be read.
    lblPrvNombre->clear();
    lblMunNombre->clear();
    Complementarias::Domicilio domicilio;
    // On failure the form stays empty and consistent, since everything above has already been
    // done; only the proposed address is missing.
    if ((error = Complementarias::LeeDomicilioSolicitante(datos_, LetCifNif, domicilio))) return;
    txtICRDomici->setText(domicilio.direccion);
    txtICRCodPrv->setText(domicilio.provincia);
    txtICRCodMun->setText(domicilio.municipio);
    // Province first, because the municipality code has its meaning within a province.
    compruebaCodigo(txtICRCodPrv);
    compruebaCodigo(txtICRCodMun);
}

void frmICR::muestra()
{
    // Boxes that change state run their handlers during this loop, which may empty or unlock
    // texts; the texts are therefore set afterwards.
    for (auto& [c, campo] : casillas_) c->setChecked(guardados_.marca(campo));
    for (auto& [t, campo] : textos_) t->setText(guardados_.texto(campo));
    // As stored; a quota of no cooperative is emptied with its line.
    txtICRCuoCoo->setValue(Values::asNumber(guardados_.valor(Complementarias::kCuotaCooperativa)));
    txtICRCuoSat->setValue(Values::asNumber(guardados_.valor(Complementarias::kCuotaSAT)));
    // Run after all values are in place, so that a stored value whose box is unticked is not
    // shown. Example: a row with FICROTROS off and a text in FICRDESDOC has that text set by the
    // loop, then emptied and locked by aplicaOtrosDocumentos().
    aplicaIndividual();
    aplicaCooperativa();
    aplicaSAT();
    aplicaOtrosDocumentos();
    // A stored certificate can always be taken back.
    chkICRCeInem->setEnabled(chkICRExpCoo->isChecked() || chkICRCeInem->isChecked());
    // The row holds codes without names, so old names are removed and both codes are checked
    // again, province first as in limpia().
    lblPrvNombre->clear();
    lblMunNombre->clear();
    compruebaCodigo(txtICRCodPrv);
    compruebaCodigo(txtICRCodMun);
}

// One check for three uses: leaving a code field, loading the form, and opening the municipality
// list, where a false answer stops the list.
bool frmICR::compruebaCodigo(QLineEdit* campo) { return Funciones::CompruebaCodigo(this, campo, datos_, prompter_); }

// ---- save and delete

Complementarias::FilaSolicitud frmICR::recoge() const
{
    // Starts from the row as read, so fields without a control on this form survive a save. It is
    // a copy; guardados_ itself changes only after a successful save.
    Complementarias::FilaSolicitud f = guardados_;
    // The map takes the state of locked boxes and texts too, which is why the aplica methods empty
    // them instead of merely locking them.
    for (const auto& [c, campo] : casillas_) f.valores.insert(campo, c->isChecked());
    for (const auto& [t, campo] : textos_) f.valores.insert(campo, t->text());
    // Written as the field's numeric value, matching the way muestra() reads them.
    f.valores.insert(Complementarias::kCuotaCooperativa, txtICRCuoCoo->value());
    f.valores.insert(Complementarias::kCuotaSAT, txtICRCuoSat->value());
    return f;
}

bool frmICR::guarda()
{
    Complementarias::FilaSolicitud f = recoge();
    // The check can answer only true or false, so a read error met inside it is carried out
    // through this variable.
    Error lectura;
    const auto comprueba = [&] {
        QString campo;
        // On a failed check, campo comes back with the name of the field concerned.
        if (Complementarias::CompruebaICR(datos_, prompter_, f, campo, lectura)) return true;
        // An unknown name gives a null pointer from the map, and a locked control cannot take the
        // focus; in both cases the focus stays where it is.
        if (QWidget* c = controles_.value(campo); c && c->isEnabled()) c->setFocus();
        return false;
    };
    Complementarias::Guardado g = Complementarias::GuardaICR(datos_, prompter_, LetCifNif, solicitud(), f, comprueba);
    // Without this, a read failure during the check would look like an ordinary refusal and its
    // cause would be lost. It must be set before termina(), which receives the result.
    if (lectura) g.error = lectura;
    if (!termina(g, "Guardar ICR")) return false;
    // From now on the saved row is the base for the next recoge() and for deletion. After a failed
    // save the old one stays.
    guardados_ = f;
    return true;
}

void frmICR::borra()
{
    // Passed on as a callback. It asks about unsaved changes first and then about the deletion
    // itself; a refusal of the first skips the second.
    const auto confirma = [this] {
        if (modificado() && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return false;
        return Complementarias::ConfirmaBorrarDatos(prompter_);
    };
    // A refused or failed deletion leaves the form with its contents; the reload happens only
    // after success.
    if (!termina(Complementarias::BorraICR(datos_, prompter_, LetCifNif, solicitud(), guardados_, confirma),
                 "Borrar ICR"))
        return;
    recarga();
}

// Deleting needs a stored row; a form filled with the proposed address alone does not count as
// one.
ToolStates frmICR::herramientasDatos() const { return {{QStringLiteral("ID_Borrar"), guardados_.existe}}; }

QWidget* frmICR::primerControl() const { return chkICRExpInd; }

// ---- look-ups

void frmICR::abreLookUp(QLineEdit* campo)
{
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = &prompter_;
    // All four targets are reset first, so that a control set for an earlier look-up cannot
    // receive a value from this one.
    w->oControl1 = w->oControl2 = w->oControl3 = w->oControl4 = nullptr;
    // The province list fills the code and the name label beside it.
    if (campo == txtICRCodPrv) {
        w->sTabla = QStringLiteral("lookProvincias");
        w->oControl1 = txtICRCodPrv;
        w->oControl2 = lblPrvNombre;
    } else {
        // The municipality list depends on the province, so a wrong province code has to be
        // corrected first: the focus goes there and no list opens.
        if (!compruebaCodigo(txtICRCodPrv)) {
            txtICRCodPrv->setFocus();
            return;
        }
        w->oControl1 = txtICRCodMun;
        w->oControl2 = lblMunNombre;
        if (!txtICRCodPrv->text().isEmpty()) {
            // Narrows the list to one province: with 41 in the field, [PROVINCIA] is given 41
            // before lookMunicipios is opened. The parameter has to be set before exec().
            datos_.ParamQuery(QStringLiteral("[PROVINCIA]"), txtICRCodPrv->text());
            w->sTabla = QStringLiteral("lookMunicipios");
        } else {
            // That list's third column is the province.
            w->sTabla = QStringLiteral("lookMunicipios (Todas las provincias)");
            w->oControl3 = txtICRCodPrv;
        }
    }
    // Modal: the lines after it run once the user has chosen or closed the list.
    w->exec();
    campo->setFocus();
    // The list of all provinces may have written a new province code, while the province's name
    // label is not among its targets; checking the code again covers that case.
    if (campo == txtICRCodMun) compruebaCodigo(txtICRCodPrv);
}

bool frmICR::eventFilter(QObject* watched, QEvent* event)
{
    // The search key does the same as the button beside the field. Returning true ends the event
    // here, so the key is not also handled by the field.
    if ((watched == txtICRCodPrv || watched == txtICRCodMun) && Funciones::EsTeclaBusqueda(event)) {
        abreLookUp(static_cast<QLineEdit*>(watched));
        return true;
    }
    // The description of other documents is one line: Enter adds nothing to it.
    if (watched == txtICRDesdoc && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Qt tells the main key (Key_Return) from the keypad one (Key_Enter), so both are tested.
        // The event stops here and does not travel on to the window either.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) return true;
    }
    // Anything not handled above has to reach the base class, or its own event handling would stop
    // working for this window.
    return VentanaComplementaria::eventFilter(watched, event);
}
