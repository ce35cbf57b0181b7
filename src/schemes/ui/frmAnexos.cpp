/*
 * Edits two annexes of an applicant, a bank certificate and a non-food commitment, each on its own
 * tab. The visible tab decides what is loaded, saved, deleted and printed, through enCertificado,
 * and changing tab reads that annex again. guardado_ keeps one flag per tab telling whether a
 * stored annex exists, which enables printing and deleting. Province and municipality codes are
 * checked on loading, on leaving the field and after a look-up, and the place line follows the
 * municipality's name. The flags cambiando_ and comprobando_ keep these handlers from reacting to
 * the window's own actions.
 */
#include "schemes/ui/frmAnexos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "schemes/anexos.h"
#include "shell/db/cclasedatosado.h"
#include "shell/ui/codigos.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/window_report_sink.h"
#include "shell/ui/window_frame.h"

namespace {

using namespace HerramientasComplementarias;
// The two ids spelled out here are used again in herramientaPropia, which runs the tools, and in
// herramientasDatos, which enables them; the three places must agree.
constexpr Toolbar::Herramienta kHerramientasAnexos[] = {
    kGuardar,
    kDeshacer,
    {"ID_Borraimpreso", "Borra impreso", "", QStyle::SP_TrashIcon},
    {"ID_Imprimir", "&Imprimir", "Imprimir documento", QStyle::SP_FileDialogDetailedView},
    kAtras,
    kSalir,
};

// These numbers are the order of the addTab calls and also index guardado_, so the tabs cannot be
// reordered without changing them.
constexpr int kPestanaCertificado = 0;
constexpr int kPestanaCompromiso = 1;

// A text that reads as part of the certificate.
QLabel* textoAnexo(QWidget* padre, const QString& texto, const char* nombre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QLatin1String(nombre));
    l->setWordWrap(true);
    return l;
}

// A value the window fills, framed as a read-only box.
QLabel* valorAnexo(QWidget* padre, const char* nombre)
{
    QLabel* l = FieldFactory::descripcion(padre, QLatin1String(nombre));
    l->setMinimumWidth(220);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

}  // namespace

// The sink passed in is borrowed and must outlive the window; null is allowed.
frmAnexos::frmAnexos(cClaseDatosADO& datos, Prompter& prompter, ReportSink* informes, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmAnexos"), QStringLiteral("Documentos Anexos"),
                            kHerramientasAnexos, true, parent),
      informes_(informes)
{
    // Without a sink from the caller the window creates and owns one, so imprime can use informes_
    // without a test. The unique_ptr holds just this fallback and never the caller's sink.
    if (!informes_) {
        informesPropios_ = std::make_unique<WindowReportSink>(this);
        informes_ = informesPropios_.get();
    }
    barra->setObjectName(QStringLiteral("tlbAnexos"));
    // Makes a text field with its length and help, and puts it under watch so that typing counts
    // as a change.
    const auto campo = [this](QWidget* padre, const char* nombre, int longitud, const QString& ayudaCampo) {
        TextField* t = FieldFactory::texto(padre, QLatin1String(nombre), longitud);
        ayuda(t, ayudaCampo);
        vigila(t);
        return t;
    };
    // Makes a code field with its look-up button and returns both the field and the row that holds
    // them. The row has no parent yet, so the caller has to add it to a layout.
    const auto codigo = [this](QWidget* padre, const char* nombre, int longitud, const QString& tag,
                               const QString& ayudaCampo) {
        TextField* t = FieldFactory::texto(padre, QLatin1String(nombre), longitud, 0, tag, true);
        ayuda(t, ayudaCampo);
        vigila(t);
        t->setMaximumWidth(60);
        // Sends the field's events to eventFilter, which handles the search key and the check on
        // leaving.
        t->installEventFilter(this);
        auto* boton = new QToolButton(padre);
        // Drops the first three letters of the field's name: txtCbnCodPrv gives cmdCbnCodPrv.
        boton->setObjectName(QStringLiteral("cmd") + QLatin1String(nombre).mid(3));
        boton->setText(QStringLiteral("..."));
        // A button that takes no focus leaves it in the field, so a click on it does not trigger
        // the check on leaving before the look-up opens.
        boton->setFocusPolicy(Qt::NoFocus);
        connect(boton, &QToolButton::clicked, this, [this, t] { BuscaCodigo(t); });
        auto* fila = new QHBoxLayout;
        fila->setSpacing(4);
        fila->addWidget(t);
        fila->addWidget(boton);
        return std::pair{t, fila};
    };

    lblSolicitante = WindowFrame::applicantLine(this, cuerpo());

    vstAnexos = new QTabWidget(this);
    vstAnexos->setObjectName(QStringLiteral("vstAnexos"));

    // Tab 0: the certificate as it will read.
    auto* certificado = new QWidget(vstAnexos);
    certificado->setObjectName(QStringLiteral("fraCertificado"));
    auto* c = new QGridLayout(certificado);
    c->setColumnStretch(1, 1);
    c->setColumnStretch(3, 1);
    lblcbnEntidad = valorAnexo(certificado, "lblcbnEntidad");
    txtCbnSucursal = campo(certificado, "txtCbnSucursal", 50, QStringLiteral("Introduzca el nombre de la sucursal"));
    // The last part of the tag is the name of the label created just below, so renaming one means
    // renaming the other.
    auto [prv, filaPrv] =
        codigo(certificado, "txtCbnCodPrv", 2, QStringLiteral("Provincia:|m00Prv|fPrvCodPrv|lblPrvNombre"),
               QStringLiteral("Introduzca la provincia donde radica la sucursal"));
    txtCbnCodPrv = prv;
    lblPrvNombre = valorAnexo(certificado, "lblPrvNombre");
    // The tag lists two key fields, province and municipality: a municipality code identifies a
    // place only together with its province.
    auto [mun, filaMun] =
        codigo(certificado, "txtCbnCodMun", 3, QStringLiteral("Municipio:|m00Mun|fMunCodPrv,fMunCodMun|lblMunNombre"),
               QStringLiteral("Introduzca el municipio donde radica la sucursal"));
    txtCbnCodMun = mun;
    lblMunNombre = valorAnexo(certificado, "lblMunNombre");
    txtCbnRespon = campo(certificado, "txtCbnRespon", 50,
                         QStringLiteral("Introduzca el nombre de la persona que firma el certificado"));
    txtCbnCargo = campo(certificado, "txtCbnCargo", 50,
                        QStringLiteral("Introduzca el cargo que el firmante ocupa en la entidad financiera"));
    lblCbnNumcuenta = valorAnexo(certificado, "lblCbnNumcuenta");
    lblCbnNumcuenta->setAlignment(Qt::AlignCenter);
    QFont cuenta = lblCbnNumcuenta->font();
    // A fixed-width font keeps the digits of the account evenly spaced.
    cuenta.setFamily(QStringLiteral("Liberation Mono"));
    cuenta.setBold(true);
    lblCbnNumcuenta->setFont(cuenta);
    lblCbnNombreSol = valorAnexo(certificado, "lblCbnNombreSol");
    lblCbnNifsol = valorAnexo(certificado, "lblCbnNifsol");
    lblCbnNifsol->setMinimumWidth(110);
    lblCbnLugar = valorAnexo(certificado, "lblCbnLugar");

    // Counts the grid rows. A row made of several items raises f only with its last one, as with
    // the name and post of the signatory, which share row 4.
    int f = 0;
    FieldFactory::fila(c, f++, 0, QStringLiteral("Entidad:"), lblcbnEntidad, 3);
    FieldFactory::fila(c, f++, 0, QStringLiteral("Sucursal:"), txtCbnSucursal, 3);
    auto* lineaPrv = new QHBoxLayout;
    lineaPrv->addLayout(filaPrv);
    lineaPrv->addWidget(lblPrvNombre, 1);
    c->addWidget(FieldFactory::etiqueta(certificado, QStringLiteral("Provincia:")), f, 0, Qt::AlignRight);
    c->addLayout(lineaPrv, f++, 1, 1, 3);
    auto* lineaMun = new QHBoxLayout;
    lineaMun->addLayout(filaMun);
    lineaMun->addWidget(lblMunNombre, 1);
    c->addWidget(FieldFactory::etiqueta(certificado, QStringLiteral("Municipio:")), f, 0, Qt::AlignRight);
    c->addLayout(lineaMun, f++, 1, 1, 3);
    FieldFactory::fila(c, f, 0, QStringLiteral("Nombre responsable:"), txtCbnRespon);
    auto* como = new QHBoxLayout;
    como->addWidget(FieldFactory::etiqueta(certificado, QStringLiteral("como")));
    como->addSpacing(12);
    como->addWidget(FieldFactory::etiqueta(certificado, QStringLiteral("Cargo:")));
    c->addLayout(como, f, 2, Qt::AlignRight);
    c->addWidget(txtCbnCargo, f++, 3);
    c->addWidget(textoAnexo(certificado, Complementarias::kCertificaCodificacion), f++, 0, 1, 4);
    c->addWidget(lblCbnNumcuenta, f++, 1, 1, 2);
    auto* cuentaDe = new QHBoxLayout;
    cuentaDe->addWidget(FieldFactory::etiqueta(certificado, QStringLiteral("corresponde fielmente a la cuenta que ")));
    cuentaDe->addWidget(lblCbnNombreSol, 1);
    cuentaDe->addWidget(FieldFactory::etiqueta(certificado, QStringLiteral("Con CIF / NIF:")));
    cuentaDe->addWidget(lblCbnNifsol);
    cuentaDe->addWidget(FieldFactory::etiqueta(certificado, QStringLiteral("mantiene en esta entidad.")));
    c->addLayout(cuentaDe, f++, 0, 1, 4);
    c->addWidget(textoAnexo(certificado, Complementarias::kFinalidadCertificado, "lblFinalidad"), f++, 0, 1, 4);
    c->addWidget(lblCbnLugar, f++, 1, 1, 2);
    // By now f is 10, the first unused row; it takes the spare height and keeps the text together
    // at the top.
    c->setRowStretch(f, 1);
    vstAnexos->addTab(certificado, QStringLiteral("&Certificado Bancario"));

    // Tab 1: the commitment.
    auto* compromiso = new QWidget(vstAnexos);
    compromiso->setObjectName(QStringLiteral("fraCompromiso"));
    auto* m = new QGridLayout(compromiso);
    m->setColumnStretch(1, 1);
    m->addWidget(textoAnexo(compromiso, Complementarias::kTextoCompromiso, "lblTextoCompromiso"), 0, 0, 1, 2);
    txtCompEspecie = campo(compromiso, "txtCompEspecie", 50,
                           QStringLiteral("Introduzca la especie cultivada con destino no alimentario"));
    txtCompSuperficie = FieldFactory::decimal(compromiso, QStringLiteral("txtCompSuperficie"));
    txtCompSuperficie->setMaximumWidth(140);
    // The decimal field does not come from campo, so it is put under watch here.
    vigila(txtCompSuperficie);
    txtCompCiclo =
        campo(compromiso, "txtCompCiclo", 50, QStringLiteral("Introduzca la duración del ciclo del cultivo"));
    txtCompFrecuencia = campo(compromiso, "txtCompFrecuencia", 50,
                              QStringLiteral("Introduzca la frecuencia de cosecha que se prevé del cultivo"));
    txtCompObservaciones =
        campo(compromiso, "txtCompObservaciones", 255, QStringLiteral("Indique las observaciones que crea oportunas"));
    FieldFactory::fila(m, 1, 0, QStringLiteral("Especie:"), txtCompEspecie);
    FieldFactory::fila(m, 2, 0, QStringLiteral("Superficie:"), txtCompSuperficie);
    // The field is at most 140 pixels wide while its column stretches, so it is held to the left.
    // The item exists because the line above has just filled row 2.
    m->itemAtPosition(2, 1)->setAlignment(Qt::AlignLeft);
    FieldFactory::fila(m, 3, 0, QStringLiteral("Duración del ciclo:"), txtCompCiclo);
    FieldFactory::fila(m, 4, 0, QStringLiteral("Frecuencia de cosecha que se prevé:"), txtCompFrecuencia);
    FieldFactory::fila(m, 5, 0, QStringLiteral("Observaciones:"), txtCompObservaciones);
    m->setRowStretch(6, 1);
    vstAnexos->addTab(compromiso, QStringLiteral("Compromiso &no alimentario"));
    // Connected after both tabs are added: the first addTab makes its page current and emits
    // currentChanged, which would start a reload in the middle of the constructor.
    connect(vstAnexos, &QTabWidget::currentChanged, this, &frmAnexos::cambiaPestana);
    cuerpo()->addWidget(vstAnexos, 1);

    stbAnexos = new QStatusBar(this);
    stbAnexos->setObjectName(QStringLiteral("stbAnexos"));
    stbAnexos->setSizeGripEnabled(false);
    // Places the bar below the rest; the cast relies on the window's main layout being a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(stbAnexos);
    resize(940, 560);
}

// Defined here, where window_report_sink.h is included, because destroying the owned sink needs
// its complete type.
frmAnexos::~frmAnexos() = default;

bool frmAnexos::enCertificado() const { return vstAnexos->currentIndex() == kPestanaCertificado; }

// Loads the visible tab only. The first call also fills the applicant line and chooses the
// starting tab by whether the applicant has a bank account.
void frmAnexos::cargaDatos(Error& error)
{
    if (primeraCarga_) {
        primeraCarga_ = false;
        Funciones::MuestraUsuarioBarraEstado(stbAnexos);
        lblSolicitante->setText(LetCifNif + QLatin1Char(' ') + LetNombreSolicitante);
        const bool cuenta = Complementarias::TieneCuentaBancaria(datos_, LetCifNif, error);
        if (error) return;
        // Without an account there is nothing to certify: the tab cannot be chosen.
        vstAnexos->setTabEnabled(kPestanaCertificado, cuenta);
        // Makes cambiaPestana ignore the switch below, which would otherwise start another load
        // inside this one.
        cambiando_ = true;
        vstAnexos->setCurrentIndex(cuenta ? kPestanaCertificado : kPestanaCompromiso);
        cambiando_ = false;
        // The tab that cambiaPestana goes back to when a later change is refused.
        pestana_ = vstAnexos->currentIndex();
    }
    if (enCertificado()) {
        Complementarias::CertificadoBancario c;
        Complementarias::CuentaCertificado cuenta;
        // One read brings the stored certificate and the account it refers to. The result tells
        // whether a certificate exists; the account labels are filled in either case.
        guardado_[kPestanaCertificado] = Complementarias::LeeCertificado(datos_, LetCifNif, c, cuenta, error);
        lblcbnEntidad->setText(cuenta.entidad);
        lblCbnNumcuenta->setText(cuenta.cuenta);
        lblCbnNombreSol->setText(LetNombreSolicitante);
        lblCbnNifsol->setText(LetCifNif);
        txtCbnSucursal->setText(c.sucursal);
        txtCbnCodPrv->setText(c.provincia);
        txtCbnCodMun->setText(c.municipio);
        txtCbnRespon->setText(c.responsable);
        txtCbnCargo->setText(c.cargo);
        // After a failed read the codes are not checked, so no further messages follow from data
        // that did not arrive.
        if (error) return;
        // The stored codes are checked at once: their names and the place show.
        compruebaCodigo(txtCbnCodPrv);
        // Second, because a municipality is looked up within its province.
        compruebaCodigo(txtCbnCodMun);
    } else {
        Complementarias::CompromisoNoAlimentario c;
        guardado_[kPestanaCompromiso] = Complementarias::LeeCompromiso(datos_, LetCifNif, c, error);
        txtCompEspecie->setText(c.especie);
        // Without a stored commitment the area is left blank; setting the value would show a
        // number that nobody entered.
        if (guardado_[kPestanaCompromiso])
            txtCompSuperficie->setValue(c.superficie);
        else
            txtCompSuperficie->clear();
        txtCompCiclo->setText(c.ciclo);
        txtCompFrecuencia->setText(c.frecuencia);
        txtCompObservaciones->setText(c.observaciones);
    }
}

// Runs when the tab widget has already switched, so refusing a change means switching back to
// pestana_.
void frmAnexos::cambiaPestana(int pestana)
{
    if (cambiando_) return;
    // A tab switched off is never shown, whoever asks for it; No keeps the tab that holds the changes.
    if (!vstAnexos->isTabEnabled(pestana) || (modificado() && !Funciones::ConfirmaSalirSinGuardar(prompter_))) {
        // Going back emits currentChanged again; the flag stops that second call at the top of
        // this method.
        cambiando_ = true;
        vstAnexos->setCurrentIndex(pestana_);
        cambiando_ = false;
        return;
    }
    // Recorded before the reload, and only once the change is accepted. The reload reads the new
    // tab from the database, so edits confirmed as lost on the other one are not kept for a
    // return.
    pestana_ = pestana;
    recarga();
}

// Checks a code through its tag and returns whether it is accepted. All checks of the two fields
// go through here, so that the guard flag and the place line are handled in one spot.
bool frmAnexos::compruebaCodigo(QLineEdit* campo)
{
    // A message shown by the check takes the focus from the field; the flag keeps eventFilter from
    // starting a second check because of it.
    comprobando_ = true;
    const bool ok = Funciones::CompruebaCodigo(this, campo, datos_, prompter_);
    comprobando_ = false;
    // The place of the certificate is the municipality's name, copied again whichever of the two
    // codes was checked.
    if (campo == txtCbnCodMun || campo == txtCbnCodPrv) lblCbnLugar->setText(lblMunNombre->text());
    return ok;
}

// Prepares the look-up for one of the two code fields, runs it and checks both codes afterwards. A
// municipality search has two forms: with a province typed, say 41, it is limited to that
// province; with none it covers them all.
void frmAnexos::BuscaCodigo(QLineEdit* campo)
{
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = &prompter_;
    w->oControl1 = campo;
    // Cleared first, since only the search over all provinces uses oControl3; a target left from
    // an earlier search would be filled by the wrong one.
    w->oControl3 = w->oControl4 = nullptr;
    if (campo == txtCbnCodPrv) {
        w->sTabla = QStringLiteral("lookProvincias");
        w->oControl2 = lblPrvNombre;
    } else {
        w->oControl2 = lblMunNombre;
        if (!txtCbnCodPrv->text().isEmpty()) {
            // Only the municipalities of a province that exists.
            if (!compruebaCodigo(txtCbnCodPrv)) return;
            // Supplies the province for the [PROVINCIA] parameter, so it has to be set before the
            // look-up runs its query.
            datos_.ParamQuery(QStringLiteral("[PROVINCIA]"), txtCbnCodPrv->text());
            w->sTabla = QStringLiteral("lookMunicipios");
        } else {
            w->sTabla = QStringLiteral("lookMunicipios (Todas las provincias)");
            // The chosen municipality may lie in any province, so the look-up is also given the
            // province field to fill.
            w->oControl3 = txtCbnCodPrv;
        }
    }
    w->exec();
    // Both codes are checked however the look-up was closed, so that names and place match the
    // fields; province first, as on loading.
    compruebaCodigo(txtCbnCodPrv);
    compruebaCodigo(txtCbnCodMun);
}

// Sees the events of the two code fields before they do. The search key opens the look-up, and
// leaving a field checks its code.
bool frmAnexos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCbnCodPrv || watched == txtCbnCodMun) {
        auto* campo = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress && Funciones::EsTeclaBusqueda(event)) {
            BuscaCodigo(campo);
            // The key is used up here, so the field does not also treat it as input.
            return true;
        }
        // Focus lost while a check is running comes from the check itself and is not examined
        // again.
        if (event->type() == QEvent::FocusOut && !comprobando_) {
            // Left by the user; not when a message box or the look-up takes the focus.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
            // The check stands last in the condition, so it runs only for these reasons. A
            // rejected code gets the focus back through a zero timer, since the focus change is
            // still under way here and would override a direct setFocus.
            if ((motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason ||
                 motivo == Qt::ShortcutFocusReason) &&
                !compruebaCodigo(campo))
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
        }
    }
    // The other events go on, including the focus loss just examined, which the field itself still
    // has to process.
    return VentanaComplementaria::eventFilter(watched, event);
}

// Saves the annex of the visible tab. Empty fields and errors come back in g, and the window
// answers by moving the focus or reporting them.
bool frmAnexos::guarda()
{
    Complementarias::GuardadoAnexo g;
    QList<QWidget*> campos;
    if (enCertificado()) {
        // Checks the fields of the certificate page alone; the other tab plays no part in this
        // save.
        if (!Funciones::Validar(vstAnexos->widget(kPestanaCertificado), datos_, prompter_)) return false;
        const Complementarias::CertificadoBancario c{txtCbnSucursal->text(), txtCbnCodPrv->text(), txtCbnCodMun->text(),
                                                     txtCbnRespon->text(), txtCbnCargo->text()};
        // campoVacio is a position in this list, so its order must match the numbering used by
        // GuardaCertificado: 2 sends the focus to txtCbnCodMun.
        campos = {txtCbnSucursal, txtCbnCodPrv, txtCbnCodMun, txtCbnRespon, txtCbnCargo};
        g = Complementarias::GuardaCertificado(datos_, prompter_, LetCifNif, c);
    } else {
        const Complementarias::CompromisoNoAlimentario c{txtCompEspecie->text(), txtCompSuperficie->value(),
                                                         txtCompCiclo->text(), txtCompFrecuencia->text(),
                                                         txtCompObservaciones->text()};
        // The observations are not in the list, so here campoVacio has to lie between 0 and 3; for
        // a larger number value() would return null.
        campos = {txtCompEspecie, txtCompSuperficie, txtCompCiclo, txtCompFrecuencia};
        g = Complementarias::GuardaCompromiso(datos_, prompter_, LetCifNif, LetNombreSolicitante, c);
    }
    // A negative number means that no field was found empty.
    if (g.campoVacio >= 0) campos.value(g.campoVacio)->setFocus();
    if (g.error) informa(g.error, enCertificado() ? "Guardar Certificado" : "Guardar Compromiso");
    // Not saving does not imply an error: an empty field also ends here, with the focus already
    // moved to it.
    if (!g.guardado) return false;
    // The annex now exists, which lets herramientasDatos offer printing and deleting on this tab.
    guardado_[vstAnexos->currentIndex()] = true;
    return true;
}

void frmAnexos::herramientaPropia(const QString& id)
{
    if (id == QLatin1String("ID_Imprimir"))
        imprime();
    else if (id == QLatin1String("ID_Borraimpreso"))
        borraImpreso();
}

// Deletes the stored annex of the visible tab; the other annex is left alone.
void frmAnexos::borraImpreso()
{
    QApplication::beep();
    Error e;
    const Complementarias::Anexo anexo =
        enCertificado() ? Complementarias::Anexo::Certificado : Complementarias::Anexo::Compromiso;
    // False without an error means that nothing was deleted and nothing failed, so the method ends
    // without a message and the fields keep their contents.
    if (!Complementarias::BorraAnexo(datos_, prompter_, anexo, LetCifNif, e)) {
        if (e) informa(e, "Borrar");
        return;
    }
    // Read again: the fields empty, the annex new.
    recarga();
}

// Opens a preview of the visible tab's annex. The form receives the connection and LetCifNif but
// none of the fields on screen, so unsaved edits are not handed to it.
void frmAnexos::imprime()
{
    const bool certificado = enCertificado();
    std::unique_ptr<Impresion::FormularioOficial> informe = Impresion::CreaFormulario(
        certificado ? QStringLiteral("rptCertiban") : QStringLiteral("rptCompromiso"), datos_);
    // When no form is created for the name, there is nothing to preview and the method simply
    // ends.
    if (!informe) return;
    // Set before the preview, because it tells the form whose annex to print.
    informe->LetCifNif = LetCifNif;
    informes_->preview(*informe, certificado ? QStringLiteral("Certificado Bancario")
                                             : QStringLiteral("Compromiso No Alimentario"));
}

// Both tools need a stored annex, and each tab has its own flag: a saved certificate does not
// enable printing on an unsaved commitment.
ToolStates frmAnexos::herramientasDatos() const
{
    const bool guardado = guardado_[vstAnexos->currentIndex()];
    return {{QStringLiteral("ID_Borraimpreso"), guardado}, {QStringLiteral("ID_Imprimir"), guardado}};
}

// The first field depends on the tab, because a control on the hidden page could not take the
// focus.
QWidget* frmAnexos::primerControl() const { return enCertificado() ? txtCbnSucursal : txtCompEspecie; }
