// The applicant's data tab ("Detalles") of the applicant window, the field checks run when the focus leaves a
// field, and the window's key handling.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "applicants/comprobaciones_solicitante.h"
#include "applicants/crotales.h"
#include "applicants/derechos.h"
#include "applicants/estado_edicion.h"
#include "applicants/explotaciones.h"
#include "applicants/lista_solicitantes.h"
#include "applicants/recintos.h"
#include "applicants/recuperar_datos.h"
#include "applicants/ui/frmSolicitantes.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"

using namespace Solicitantes;

// ---- the record shown

DatosSolicitante frmSolicitantes::leeDetalles() const
{
    // Builds the record from the widgets, so the checks and ajustaNombres work on what is on
    // screen, saved or not. A combo with nothing selected reports index -1, and std::max turns
    // that into 0, so the codes in the record are not negative.
    DatosSolicitante d;
    d.cifNif = txtSolCifNif->text();
    d.sexo = std::max(0, cboSolTipSex->currentIndex());
    d.apellido1 = txtSolApell1->text();
    d.apellido2 = txtSolApell2->text();
    d.nombre = txtSolNombre->text();
    d.nifRepresentante = txtSolNifCon->text();
    d.apellido1Representante = txtSolAp1Con->text();
    d.apellido2Representante = txtSolAp2Con->text();
    d.nombreRepresentante = txtSolNomCon->text();
    d.sexoRepresentante = std::max(0, cboSolTipSexRL->currentIndex());
    d.direccion = txtSolDirecc->text();
    d.provincia = txtSolCodPrv->text();
    d.municipio = txtSolCodMun->text();
    d.codigoPostal = txtSolCodPos->text();
    d.telefono = txtSolTelefo->text();
    // This flag has no editing widget of its own. It travels as a dynamic property of the label,
    // which muestraDetalles writes; before the first write the property is invalid and toBool
    // gives false.
    d.errorDireccion = lblIncidencias->property("error").toBool();
    d.banco = txtBSOCodBan->text();
    d.sucursal = txtBSOCodSuc->text();
    d.digitoControl = txtBSODigCon->text();
    d.cuenta = txtBSOCuenta->text();
    d.numeroExpediente = txtSolNumExp->text();
    d.entidadFija = lblSolCodEnt->text();
    d.entidad = txtSolCodEnt->text();
    d.email = txtSolEMail->text();
    d.numeroInterno = txtSolNumInt->text();
    d.movil = txtSolMovil->text();
    d.numeroSocios = static_cast<int>(txtSolNumSoc->value());
    d.atp = chkSolATP->isChecked();
    d.agrarioExclusivo = chkSolAgrExc->isChecked();
    d.tipoSociedad = std::max(0, cboSolTipSoc->currentIndex());
    d.nifConyuge = txtSolNifCo2->text();
    d.apellido1Conyuge = txtSolAp1Co2->text();
    d.apellido2Conyuge = txtSolAp2Co2->text();
    d.nombreConyuge = txtSolNomCo2->text();
    d.regimen = std::max(0, cboSolRegMat->currentIndex());
    d.fechaNacimiento = txtSolFecNac->text();
    // The five boxes are matched to the options by position, so their order here must follow the
    // order of the fields in the options' type.
    d.opciones = {chkA1->isChecked(), chkA2->isChecked(), chkB1->isChecked(), chkB2->isChecked(), chkB3->isChecked()};
    d.ugmReferencia = txtSolUGMPrf->value();
    d.ugmActuales = txtSolUGMAct->value();
    return d;
}

// Writes a whole record into the tab and then fits the tab to it. It is the counterpart of
// leeDetalles: a field added to one has to be added to the other, or its value is lost on the way
// from record to screen and back.
void frmSolicitantes::muestraDetalles(const DatosSolicitante& d)
{
    // The earlier value is kept and put back at the end, so a caller that was already painting
    // stays in that state. While the flag is up, eventFilter runs no field checks and
    // CargaJgrCDROM does nothing.
    const bool antes = bPintando_;
    bPintando_ = true;
    txtSolCifNif->setText(d.cifNif);
    cboSolTipSex->setCurrentIndex(d.sexo);
    txtSolApell1->setText(d.apellido1);
    txtSolApell2->setText(d.apellido2);
    txtSolNombre->setText(d.nombre);
    txtSolNifCon->setText(d.nifRepresentante);
    txtSolAp1Con->setText(d.apellido1Representante);
    txtSolAp2Con->setText(d.apellido2Representante);
    txtSolNomCon->setText(d.nombreRepresentante);
    cboSolTipSexRL->setCurrentIndex(d.sexoRepresentante);
    txtSolDirecc->setText(d.direccion);
    txtSolCodPrv->setText(d.provincia);
    // The province is set and checked before the municipality, whose code has a meaning only
    // inside a province.
    compruebaCodigo(txtSolCodPrv);
    txtSolCodMun->setText(d.municipio);
    compruebaCodigo(txtSolCodMun);
    txtSolCodPos->setText(d.codigoPostal);
    txtSolTelefo->setText(d.telefono);
    lblIncidencias->setProperty("error", d.errorDireccion);
    lblIncidencias->setVisible(d.errorDireccion);
    txtBSOCodBan->setText(d.banco);
    compruebaCodigo(txtBSOCodBan);
    txtBSOCodSuc->setText(d.sucursal);
    txtBSODigCon->setText(d.digitoControl);
    txtBSOCuenta->setText(d.cuenta);
    // Branch, control digits and account stay closed until there is a bank code: with "" in
    // d.banco all three are disabled.
    for (QLineEdit* f : {static_cast<QLineEdit*>(txtBSOCodSuc), static_cast<QLineEdit*>(txtBSODigCon),
                         static_cast<QLineEdit*>(txtBSOCuenta)})
        f->setEnabled(!d.banco.isEmpty());
    txtSolNumExp->setText(d.numeroExpediente);
    lblSolCodEnt->setText(d.entidadFija);
    txtSolCodEnt->setText(d.entidad);
    txtSolCodEnt->setVisible(contexto_.entidadColaboradora);
    txtSolEMail->setText(d.email);
    txtSolNumInt->setText(d.numeroInterno);
    txtSolMovil->setText(d.movil);
    txtSolNumSoc->setValue(d.numeroSocios);
    chkSolATP->setChecked(d.atp);
    chkSolAgrExc->setChecked(d.agrarioExclusivo);
    cboSolTipSoc->setCurrentIndex(d.tipoSociedad);
    txtSolNifCo2->setText(d.nifConyuge);
    txtSolAp1Co2->setText(d.apellido1Conyuge);
    txtSolAp2Co2->setText(d.apellido2Conyuge);
    txtSolNomCo2->setText(d.nombreConyuge);
    cboSolRegMat->setCurrentIndex(d.regimen);
    txtSolFecNac->setText(d.fechaNacimiento);
    chkA1->setChecked(d.opciones.a1);
    chkA2->setChecked(d.opciones.a2);
    chkB1->setChecked(d.opciones.b1);
    chkB2->setChecked(d.opciones.b2);
    chkB3->setChecked(d.opciones.b3);
    txtSolUGMPrf->setValue(d.ugmReferencia);
    txtSolUGMAct->setValue(d.ugmActuales);
    // Both adjustments come after the fields are filled, because they read the widgets back. They
    // also depend on estado_, which the caller must have brought up to date. Passing false keeps
    // the members and company type just shown.
    ajustaNombres();
    ajustaEmpresaPersona(false);
    bPintando_ = antes;
}

// Labels, lengths and visibility of the applicant's and the representative's names (AjustaDatosPersonales,
// AjustaDatosRepresentante).
void frmSolicitantes::ajustaNombres()
{
    // Takes a snapshot of the fields and lets the two rules decide label, length and visibility
    // from it. Whether the applicant or the representative is a company comes from estado_ and not
    // from the text of the identifier.
    DatosSolicitante d = leeDetalles();
    const AjusteNombre p = AjustaDatosPersonales(d, estado_.esCif);
    lblSolApell1->setText(p.etiqueta);
    Funciones::setTag(txtSolApell1, p.etiqueta);
    // A shorter limit cuts the text already in the box, so the limit has to fit the kind of name
    // being shown.
    txtSolApell1->setMaxLength(p.longitud);
    for (TextField* f : {txtSolApell2, txtSolNombre}) {
        FieldFactory::muestraConEtiqueta(f, p.restoVisible);
        // A hidden name is emptied as well; otherwise leeDetalles would go on reading a second
        // surname or first name nobody can see.
        if (!p.restoVisible) f->clear();
    }
    cboSolTipSex->setEnabled(!estado_.esCif);

    const AjusteNombre r = AjustaDatosRepresentante(d, estado_.representanteCif);
    lblSolAp1Con->setText(r.etiqueta);
    Funciones::setTag(txtSolAp1Con, r.etiqueta);
    // A length of 0 means the rule sets no limit. Passing it on would leave a box that accepts no
    // characters.
    if (r.longitud > 0) txtSolAp1Con->setMaxLength(r.longitud);
    txtSolAp1Con->setEnabled(r.primeroHabilitado);
    for (TextField* f : {txtSolAp2Con, txtSolNomCon}) {
        FieldFactory::muestraConEtiqueta(f, r.restoVisible);
        f->setEnabled(r.restoHabilitado);
        if (!r.restoVisible) f->clear();
    }
}

// A company has members, a type and no spouse; a person has a sex, a spouse and a birth date.
void frmSolicitantes::ajustaEmpresaPersona(bool nuevoSolicitante)
{
    // First resets the values that do not belong to this kind of applicant, then sets what is
    // enabled. The order matters, because two of the enabled states below are worked out from
    // combos that the resets change.
    const bool cif = estado_.esCif;
    if (cif) {
        // A company being entered starts with no members and the first type. One already stored
        // keeps both, since muestraDetalles has just shown them.
        if (nuevoSolicitante) {
            txtSolNumSoc->setValue(0);
            cboSolTipSoc->setCurrentIndex(0);
        }
        cboSolTipSex->setCurrentIndex(0);
        for (TextField* f : {txtSolNifCo2, txtSolAp1Co2, txtSolAp2Co2, txtSolNomCo2}) f->clear();
        cboSolRegMat->setCurrentIndex(0);
    } else {
        cboSolTipSoc->setCurrentIndex(0);
        chkSolAgrExc->setChecked(false);
    }
    cboSolTipSoc->setEnabled(cif);
    txtSolNumSoc->setEnabled(cif);
    cboSolTipSex->setEnabled(!cif);
    // Depends on the type selected after the resets: a person has index 0 and cif false, so the
    // box is closed; a company gets it if its type admits it.
    chkSolAgrExc->setEnabled(cif && AdmiteAgrarioExclusivo(cboSolTipSoc->currentIndex()));
    // The spouse's frame needs a person with a regime other than the first. With index 0 it is
    // closed, with index 2 it opens; a company was put back to 0 above.
    fraConyuge->setEnabled(!cif && cboSolRegMat->currentIndex() > 0);
    cboSolRegMat->setEnabled(!cif);
    txtSolFecNac->setEnabled(!cif);
}

// Shows the current applicant with the four grids, or a blank form when nuevo is set. Returns
// false if there is no identifier or the load fails; the record is loaded into a local, so in both
// cases the data fields keep what they showed.
bool frmSolicitantes::CargaDatosSolicitantes(bool nuevo)
{
    if (nuevo) {
        LimpiaDatosSolicitante();
        return true;
    }
    const QString cif = cifNifActual();
    if (cif.isEmpty()) return false;
    const CursorEspera espera;
    bRecuperado_ = false;
    bModificado_ = true;
    // Keeps the bank and branch of the applicant being left, before muestraDetalles overwrites
    // them. An applicant without a bank does not replace them: after A with a bank and B without,
    // the copy button still has A's.
    if (!txtBSOCodBan->text().isEmpty()) {
        sBancoAnterior_ = txtBSOCodBan->text();
        sSucursalAnterior_ = txtBSOCodSuc->text();
    }
    cmdCopiaBanco->setEnabled(!sBancoAnterior_.isEmpty());
    Sesion.sCifNifActual = cif;
    DatosSolicitante d;
    // The namespace is needed in this call: inside the class the bare name would find this method,
    // which takes a single bool.
    if (!Solicitantes::CargaDatosSolicitantes(datos_, *prompter_, cif, contexto_, d, estado_, bloqueo_)) {
        // The flag raised above has to come down on this exit too, because filaDetalleCambiada
        // reads it as an unsaved edit and would ask before changing rows.
        bModificado_ = false;
        return false;
    }
    muestraDetalles(d);
    // The entitlements tab can be opened only if the applicant has at least one of the options
    // marked.
    vstSolicitantes->setTabEnabled(kDerechosRPU, d.opciones.alguna());
    bNuevo_ = false;
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    bModificado_ = true;
    CargaJgrRecintos(false);
    CargaJgrExplotaciones(false);
    CargaJgrCrotales(false);
    CargaJgrDerechos(false);
    Funciones::ConfiguraJanusGridEx(jgrDerechos, true);
    // The loads select a row with bRefrescando_ raised, so filaDetalleCambiada ignores it and
    // paints nothing. The frames are therefore painted here, and an empty grid is skipped as it
    // has no row to read.
    for (DataGrid* g : {jgrRecintos, jgrExplotaciones, jgrCrotales, jgrDerechos}) {
        if (g->rowCount() == 0) continue;
        if (g == jgrRecintos) PintaDatosParcelas();
        if (g == jgrExplotaciones) PintaDatosExplotaciones();
        if (g == jgrCrotales) PintaDatosCrotales();
        if (g == jgrDerechos) PintaDatosDerechos();
    }
    // Each painting method lowers the flag at its end, but with four empty grids none of them
    // runs, so it is lowered here as well.
    bModificado_ = false;
    return true;
}

void frmSolicitantes::LimpiaDatosSolicitante()
{
    MarcarModificado();
    if (!txtBSOCodBan->text().isEmpty()) {
        sBancoAnterior_ = txtBSOCodBan->text();
        sSucursalAnterior_ = txtBSOCodSuc->text();
    }
    cmdCopiaBanco->setEnabled(!sBancoAnterior_.isEmpty());
    const DatosSolicitante d = Solicitantes::LimpiaDatosSolicitante(contexto_, estado_);
    // These two must be false before muestraDetalles, whose adjustments read them. With an old
    // true left in, the blank form would appear laid out for a company.
    estado_.esCif = false;
    estado_.representanteCif = false;
    muestraDetalles(d);
    // Set after the form is filled, so the next identifier check passes true to
    // ajustaEmpresaPersona.
    bNuevo_ = true;
    bModificado_ = false;
}

// ---- field checks

void frmSolicitantes::registraValidacion(QWidget* campo, std::function<bool()> validar)
{
    // Ties a check to a field and has the window watch the field's events. A second registration
    // for the same field replaces the first check.
    validaciones_.insert(campo, std::move(validar));
    campo->installEventFilter(this);
}

// Checks the field that has the focus without waiting for it to lose it. A field with no check, or
// a check already under way, counts as correct.
bool frmSolicitantes::validaFoco()
{
    // Read before ValidarControles, so the check below applies to the field that had the focus on
    // entry, whatever that call does with it.
    QWidget* foco = QApplication::focusWidget();
    if (!Funciones::ValidarControles()) return false;
    if (!foco || !validaciones_.contains(foco) || bValidando_) return true;
    return compruebaCampo(foco);
}

// The field must be registered: for an unknown one value() returns an empty function, and calling
// it throws. Both callers test contains() first.
bool frmSolicitantes::compruebaCampo(QWidget* campo)
{
    // A message shown by the check takes the focus away and causes another FocusOut. The flag
    // makes eventFilter and validaFoco pass over it, so the check does not start again inside
    // itself.
    bValidando_ = true;
    const bool ok = validaciones_.value(campo)();
    bValidando_ = false;
    // A message of the check has taken the activation away from the window: it takes it back, and the field the
    // focus when its check failed, so that the next exit from a field is seen and checked too.
    if (!ok || !isActiveWindow())
        QTimer::singleShot(0, campo, [this, campo, ok] {
            // The timer fires once control is back in the event loop, and by then the window may
            // have been closed or hidden.
            if (!isVisible()) return;
            activateWindow();
            if (!ok) campo->setFocus();
        });
    return ok;
}

// Runs the check that belongs to a field on a snapshot of the tab. A check may complete or correct
// the snapshot, and the branches that write it back do so only on success, so a rejected entry
// stays as typed. A field without a branch is accepted.
bool frmSolicitantes::validaCampoDetalles(QWidget* campo)
{
    DatosSolicitante d = leeDetalles();
    QString descripcion;
    bool ok = true;
    if (campo == txtSolCifNif) {
        RecuperarDatos::Descripciones recuperadas;
        // Handed to ValidaCifNif, which decides whether to call it. It fills the same snapshot d,
        // so whatever it recovers is shown by the muestraDetalles below.
        const auto recuperar = [&] {
            if (!RecuperarDatos::DatosPersonales(datos_, recuperarWinRA_.get(), recuperarWin_.get(), *prompter_, d,
                                                 estado_, &recuperadas))
                return false;
            bRecuperado_ = true;
            return true;
        };
        ok = ValidaCifNif(datos_, *prompter_, d, estado_, recuperar);
        if (ok) {
            muestraDetalles(d);
            // muestraDetalles has already made this adjustment with false. The second call matters
            // for a new applicant that turns out to be a company: members and type go back to 0.
            ajustaEmpresaPersona(bNuevo_);
        }
        return ok;
    }
    if (campo == txtSolNifCon) {
        ok = ValidaNifRepresentante(*prompter_, d, estado_);
        if (ok) ajustaNombres();
        return ok;
    }
    if (campo == txtSolNifCo2) {
        // The result is dropped on purpose of the flow here: this check can show its message but
        // does not hold the focus in the field.
        if (!txtSolNifCo2->text().isEmpty()) ValidaNifConyuge(*prompter_, d);
        return true;
    }
    if (campo == txtSolCodPrv || campo == txtSolCodMun) {
        ok = campo == txtSolCodPrv ? ValidaProvincia(datos_, *prompter_, d, &descripcion)
                                   : ValidaMunicipio(datos_, *prompter_, d, &descripcion);
        if (ok) {
            // One check can settle the province, the municipality and the postcode together, so
            // the three are written back as a group with bPintando_ raised.
            const bool antes = bPintando_;
            bPintando_ = true;
            txtSolCodPrv->setText(d.provincia);
            txtSolCodMun->setText(d.municipio);
            txtSolCodPos->setText(d.codigoPostal);
            (campo == txtSolCodPrv ? lblPrvNombre : lblMunNombre)->setText(descripcion);
            bPintando_ = antes;
        }
        return ok;
    }
    if (campo == txtSolCodPos) return ValidaCodigoPostal(datos_, *prompter_, d);
    if (campo == txtSolTelefo) return ValidaTelefono(*prompter_, d);
    if (campo == txtBSOCodBan) {
        ok = Solicitantes::CompruebaCodigo(datos_, *prompter_, Campo::Banco, d, &descripcion);
        if (ok) {
            txtBSOCodBan->setText(d.banco);
            lblBanNombre->setText(descripcion);
        }
        return ok;
    }
    if (campo == txtBSOCuenta) return ValidaCuenta(*prompter_, d);
    if (campo == txtSolCodEnt) return ValidaEntidad(datos_, *prompter_, d);
    if (campo == txtSolNumInt) return ValidaNumeroInterno(datos_, *prompter_, d, estado_);
    if (campo == txtSolFecNac) return ValidaFechaNacimiento(*prompter_, txtSolFecNac->text());
    return true;
}

// ---- the window's key and focus events

bool frmSolicitantes::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the registered fields and the grids' views. Returning true swallows the event; what
    // leaves the switch by break goes on to QDialog.
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Qt also sends FocusOut when a popup opens or the window loses its activation, so
        // SaleDentroDeVentana has to accept the exit before a check runs.
        if (!Funciones::SaleDentroDeVentana(event)) break;
        // Placed before the guards below, so the help text goes away even when the check itself is
        // skipped.
        if (w == txtCroNumIde) muestraAyudaCrotal(false);
        if (bValidando_ || bPintando_ || !validaciones_.contains(w) || !isVisible()) break;
        // The result is not used because a FocusOut cannot be refused. On failure compruebaCampo
        // queues the return of the focus.
        compruebaCampo(w);
        break;
    }
    case QEvent::FocusIn:
        if (w == txtCroNumIde) QTimer::singleShot(0, this, [this] { muestraAyudaCrotal(true); });
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // The fields listed here must match the branches of abreLookUp, which returns without
        // opening anything for others. In another field the search key keeps its usual effect.
        if (Funciones::EsTeclaBusqueda(event)) {
            if (auto* campo = qobject_cast<QLineEdit*>(w);
                campo &&
                (campo == txtPCACodPrv || campo == txtPCACodMun || campo == txtExpCodPrv || campo == txtExpCodMun ||
                 campo == txtSolCodPrv || campo == txtSolCodMun || campo == txtBSOCodBan || campo == txtCmaOri)) {
                abreLookUp(campo);
                return true;
            }
        }
        // F9 is taken in these four controls even when no earlier ear tag is held;
        // copiaUltimoCrotal then does nothing.
        if (k->key() == Qt::Key_F9 && (w == txtCroNumIde || w == optCROSexo0 || w == optCROSexo1 || w == cboCroTipo)) {
            copiaUltimoCrotal(w);
            return true;
        }
        // Insert and Delete in a grid run the commands (the entitlements' grid whatever the tools' state).
        for (DataGrid* g : {jgrSolicitantes, jgrRecintos, jgrExplotaciones, jgrCrotales, jgrDerechos}) {
            if (watched != g->view()) continue;
            const QString id = k->key() == Qt::Key_Insert   ? QStringLiteral("ID_Insertarnuevo")
                               : k->key() == Qt::Key_Delete ? QStringLiteral("ID_Borrar")
                                                            : QString();
            // Any other key leaves the loop and reaches QDialog, so moving about the grid keeps
            // working.
            if (id.isEmpty()) break;
            // Insert and Delete are consumed even if the tool is disabled, so the key does not go
            // on to the view.
            if (g == jgrDerechos || herramienta(id)->isEnabled()) tlbSolicitantes_ToolClick(id);
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}
