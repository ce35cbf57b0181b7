// The toolbar commands of the applicant window, the save of each tab and the events of the pages' controls.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>

#include <optional>

#include "applicants/autorizacion.h"
#include "applicants/comandos_solicitantes.h"
#include "applicants/comprobaciones_solicitante.h"
#include "applicants/crotales.h"
#include "applicants/derechos.h"
#include "applicants/estado_edicion.h"
#include "applicants/explotaciones.h"
#include "applicants/guardar_solicitante.h"
#include "applicants/rptincidenciasrecintos.h"
#include "applicants/lista_solicitantes.h"
#include "applicants/listados.h"
#include "applicants/recintos.h"
#include "applicants/recuperar_datos.h"
#include "applicants/rptexplotacionesganaderas.h"
#include "applicants/rptrecintossigpac.h"
#include "applicants/ui/frmAutorizacion.h"
#include "applicants/ui/frmDatosDerechos.h"
#include "applicants/ui/frmDatosTorvel.h"
#include "applicants/ui/frmListadoCrotales.h"
#include "applicants/ui/frmListadoSolicitantes.h"
#include "applicants/ui/frmSolicitantes.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/funciones_matrices.h"
#include "shell/text/interaction.h"
#include "shell/report/report_sink.h"
#include "shell/session/sesion.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/codigos.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/progress_bar.h"

using namespace Solicitantes;

namespace {

// Looks a field up by its Qt object name, so the names that a save puts in its result must match
// the widgets' names exactly. An empty name is answered here because findChild() would take it as
// a match for some other widget. The caller must accept nullptr, as foco in Guardar() does.
QWidget* campoPorNombre(QWidget* ventana, const QString& nombre)
{
    return nombre.isEmpty() ? nullptr : ventana->findChild<QWidget*>(nombre);
}

}  // namespace

// ---- events of the pages' controls

void frmSolicitantes::conectaEventos()
{
    // The fixed lists.
    cboSolTipSex->addItems(Sexos());
    cboSolTipSexRL->addItems(Sexos());
    // The position in this list matters: the handler below passes the chosen index to
    // AdmiteAgrarioExclusivo(), so the list and that function must keep the same order.
    cboSolTipSoc->addItems(TiposSociedad());
    // Index 0 must remain the entry without a spouse, since the handler for this combo closes the
    // spouse frame at 0 and opens it for a higher index.
    cboSolRegMat->addItems(RegimenesMatrimoniales());
    Funciones::RellenaCombo(cboDerTipo, TiposDerecho(), QString(), false);
    Funciones::RellenaCombo(cboDerOrigen, OrigenesDerecho(), QString(), false);

    // "Detalles"
    for (QWidget* campo : std::initializer_list<QWidget*>{txtSolCifNif, txtSolNifCon, txtSolNifCo2, txtSolCodPrv,
                                                          txtSolCodMun, txtSolCodPos, txtSolTelefo, txtBSOCodBan,
                                                          txtBSOCuenta, txtSolCodEnt, txtSolNumInt, txtSolFecNac})
        registraValidacion(campo, [this, campo] { return validaCampoDetalles(campo); });
    // textChanged also fires when code fills the field, so the handler steps aside while
    // bPintando_ is set. Otherwise, painting a record could wipe the name fields of the contact in
    // the middle of the load.
    connect(txtSolNifCon, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (bPintando_) return;
        if (t.isEmpty())
            for (TextField* f : {txtSolAp1Con, txtSolAp2Con, txtSolNomCon}) f->clear();
        // Enabled or disabled on each change of the text: the three name fields can only be filled
        // in while there is a NIF for them to belong to.
        for (TextField* f : {txtSolAp1Con, txtSolAp2Con, txtSolNomCon}) f->setEnabled(!t.isEmpty());
    });
    // activated fires for a choice made by the user, not for an index set by code. Code that shows
    // a stored applicant therefore has to set the state of chkSolAgrExc itself.
    connect(cboSolTipSoc, &QComboBox::activated, this, [this](int i) {
        const bool admite = AdmiteAgrarioExclusivo(i);
        chkSolAgrExc->setEnabled(admite);
        // Disabling alone would leave an earlier tick standing, and it would still be read as part
        // of the applicant.
        if (!admite) chkSolAgrExc->setChecked(false);
    });
    connect(cboSolRegMat, &QComboBox::activated, this, [this](int i) {
        fraConyuge->setEnabled(i > 0);
        // Going back to index 0 empties the spouse's fields as well as closing the frame, so no
        // details of a spouse are left behind in controls that can no longer be edited.
        if (i == 0)
            for (TextField* f : {txtSolNifCo2, txtSolAp1Co2, txtSolAp2Co2, txtSolNomCo2}) f->clear();
    });
    // Unlike the contact's NIF, this has no bPintando_ guard: a bank set by code also enables the
    // rest of the account, and clearing the bank clears the branch, the check digits and the
    // account number.
    connect(txtBSOCodBan, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            for (TextField* f : {txtBSOCodSuc, txtBSODigCon, txtBSOCuenta}) f->clear();
        for (TextField* f : {txtBSOCodSuc, txtBSODigCon, txtBSOCuenta}) f->setEnabled(!t.isEmpty());
    });
    connect(cmdCopiaBanco, &QPushButton::clicked, this, [this] {
        if (prompter_->ask(QStringLiteral("¿Está seguro de que desea copiar el banco y la sucursal\r\ndel solicitante "
                                          "anterior?"),
                           Buttons::YesNoCancel, Answer::Yes, Icon::Question) != Answer::Yes)
            return;
        MarcarModificado();
        // The bank goes in before the branch. Its textChanged handler enables the branch field, or
        // clears it when the bank is empty, so a branch written earlier could be lost. The check
        // digits and the account are not copied, and the focus moves to the first of them.
        txtBSOCodBan->setText(sBancoAnterior_);
        compruebaCodigo(txtBSOCodBan);
        txtBSOCodSuc->setText(sSucursalAnterior_);
        txtBSODigCon->setFocus();
    });
    // textEdited reports typing only, so a value written by setText() does not mark the record as
    // changed.
    connect(txtSolUGMPrf, &QLineEdit::textEdited, this, [this] { MarcarModificado(); });

    // "Recintos SIG"
    for (QLineEdit* campo : {static_cast<QLineEdit*>(txtPCACodPrv), static_cast<QLineEdit*>(txtPCACodMun)})
        registraValidacion(campo, [this, campo] {
            // The code is checked first: with a wrong province or municipality the plots are not
            // looked up and the coefficients stay as they were.
            if (!compruebaCodigo(campo)) return false;
            // The SIGPAC grid is loaded again for the new reference before the coefficients are
            // applied. The polygon, parcel and enclosure fields below keep the same order.
            CargaJgrCDROM();
            aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::Sigpac));
            return true;
        });
    registraValidacion(fplPCAPoligo, [this] {
        CargaJgrCDROM();
        aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::Sigpac));
        return true;
    });
    registraValidacion(fplPCAParce, [this] {
        CargaJgrCDROM();
        aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::Sigpac));
        // Enclosures are fetched only for a new record and only when the SIGPAC source is there,
        // as sigpac_ may be null. An existing record keeps its own data when its parcel number is
        // validated.
        if (bNuevo_ && sigpac_) {
            jgrRecintos->view()->setFocus();
            RecuperarRecintos();
        }
        return true;
    });
    registraValidacion(fplPCARecint, [this] {
        CargaJgrCDROM();
        // Leaving the enclosure number has its own moment, SalirRecinto, where the fields before
        // it use Sigpac. The moment tells aplicaCoeficientes() which event it is called for.
        aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::SalirRecinto));
        return true;
    });
    connect(chkPCAAleSig, &QCheckBox::clicked, this,
            [this] { aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::ClickAlegacion)); });
    for (DecimalField* f : {fpdPCACAP, fpdPCAAutoev})
        connect(f, &QLineEdit::editingFinished, this,
                [this] { aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::Mostrar)); });

    // "Explotaciones Ganaderas"
    auto avisoMunicipio = [this] {
        // This only informs. The result of the check is not used, so a municipality that does not
        // agree with the holding code never holds the user in the field, and nothing is said while
        // a record is being painted.
        if (!bPintando_)
            CompruebaMunicipioExplotacion(*prompter_, txtExpCodExp->text(), txtExpCodPrv->text(), txtExpCodMun->text());
    };
    registraValidacion(txtExpCodExp, [this, avisoMunicipio] {
        Error e;
        const bool ok = Funciones::ValidaCodigoExplotacion(datos_, txtExpCodExp->text(), true, prompter_, e);
        if (e) reporta(e, QStringLiteral("txtExpCodExp_Validate"));
        // A refusal and a database error both count as not valid, but only the error is reported
        // here. The municipality notice waits until the code itself has passed.
        if (!ok || e) return false;
        avisoMunicipio();
        return true;
    });
    for (QLineEdit* campo : {static_cast<QLineEdit*>(txtExpCodPrv), static_cast<QLineEdit*>(txtExpCodMun)})
        registraValidacion(campo, [this, campo, avisoMunicipio] {
            if (!compruebaCodigo(campo)) return false;
            avisoMunicipio();
            return true;
        });
    // The regional code is only a way of entering the national one: it is checked, converted into
    // txtExpCodExp and hidden again. cmdAutonomico opens the field and fills it with the opposite
    // conversion.
    registraValidacion(txtExpCodAut, [this] {
        Error e;
        const QString codigo = txtExpCodAut->text();
        const bool ok = Funciones::CompruebaProvinciaExplotacion(datos_, codigo, true, prompter_, e);
        if (e) reporta(e, QStringLiteral("txtExpCodAut_Validate"));
        if (!ok || e) return false;
        // An empty regional code is a way out: the field is hidden and the national code stays as
        // it was, without marking the record as changed.
        if (!codigo.isEmpty()) {
            txtExpCodExp->setText(ConvierteCodigoNacional(datos_, codigo, e));
            MarcarModificado();
        }
        txtExpCodAut->setVisible(false);
        txtExpCodExp->setFocus();
        return true;
    });
    connect(cmdAutonomico, &QPushButton::clicked, this, [this] {
        txtExpCodAut->setVisible(true);
        if (!txtExpCodExp->text().isEmpty()) {
            Error e;
            txtExpCodAut->setText(ConvierteCodigoAutonomico(datos_, txtExpCodExp->text(), e));
        }
        txtExpCodAut->setFocus();
    });

    // "Crotales"
    registraValidacion(txtCroNumIde, [this] {
        Error e;
        QString crotal = txtCroNumIde->text();
        // The check works on a copy that it may rewrite, for instance into a completed form of the
        // number. The field is updated only if the check passed and the text really differs, which
        // avoids needless change signals.
        const bool ok = Funciones::CompruebaCrotal(datos_, crotal, true, false, prompter_, e);
        if (e) reporta(e, QStringLiteral("txtCroNumIde_Validate"));
        if (ok && crotal != txtCroNumIde->text()) txtCroNumIde->setText(crotal);
        return ok && !e;
    });
    connect(grpSexo, &QButtonGroup::idClicked, this, [this] {
        MarcarModificado();
        // The animal types depend on the sex, so they are loaded again with an empty preselected
        // type: the one chosen for the other sex is not carried over.
        CargaTiposAnimal(QString());
    });
    for (QWidget* w :
         {static_cast<QWidget*>(optCROSexo0), static_cast<QWidget*>(optCROSexo1), static_cast<QWidget*>(cboCroTipo)})
        w->installEventFilter(this);

    // "Derechos RPU"
    registraValidacion(txtDerID, [this] { return CompruebaIdDerecho(txtDerID->text(), *prompter_); });
    connect(cboDerTipo, &QComboBox::activated, this, [this](int i) {
        MarcarModificado();
        // Entry 3 is the type that the grid's message calls ESPECIAL. For the other types the box
        // is closed and also unticked, so a tick made before the type was changed is not saved.
        chkDerJusSUP->setEnabled(i == 3);
        if (i != 3) chkDerJusSUP->setChecked(false);
    });
    // The code is optional: when empty it passes without a lookup, and the name shown beside it is
    // cleared so that it does not describe a code that is gone.
    registraValidacion(txtCmaOri, [this] {
        if (txtCmaOri->text().isEmpty()) {
            lblCMANombre->clear();
            return true;
        }
        return compruebaCodigo(txtCmaOri);
    });
    connect(cmdCmaOri, &QPushButton::clicked, this, [this] { abreLookUp(txtCmaOri); });
    // The hook decides before the cell changes, and returning false leaves the tick as it was. A
    // type that cannot be read as a number becomes 0 and is refused like the other types that are
    // not 3.
    jgrDerechos->model()->setCheckHook([this](int fila, int, bool) {
        const int tipo = static_cast<int>(
            SpanishText::toNumber(jgrDerechos->model()->value(fila, jgrDerechos->columnIndex(QStringLiteral("Tipo"))))
                .value_or(0));
        if (tipo != 3) {
            prompter_->message(QStringLiteral("Solo puede marcarlo con los derechos de tipo ESPECIAL."),
                               Icon::Information);
            return false;
        }
        return true;
    });
    connect(jgrDerechos->model(), &GridModel::cellChecked, this, [this](int fila, int, bool on) {
        // The ticked row becomes the current one before the record is marked and the box is set.
        // Ticking row 4 while row 1 is shown would otherwise change the detail of row 1.
        if (fila != jgrDerechos->currentRow()) jgrDerechos->setCurrentRow(fila);
        MarcarModificado();
        chkDerJusSUP->setChecked(on);
    });
}

// ---- dispatch

void frmSolicitantes::tlbSolicitantes_ToolClick(const QString& id)
{
    // One id leads to one command. An id that matches no command is tried as a navigation button,
    // and one that is not that either is ignored. Questions about unsaved changes are left to the
    // commands, since not all of them replace what is on screen.
    if (id == QLatin1String("ID_Salir"))
        Ocultar();
    else if (id == QLatin1String("ID_Guardar_Cerrar") || id == QLatin1String("ID_Guardar_Nuevo"))
        comandoGuardar(id == QLatin1String("ID_Guardar_Nuevo"));
    else if (id == QLatin1String("ID_Deshacer"))
        comandoDeshacer();
    else if (id == QLatin1String("ID_Insertarnuevo"))
        comandoInsertar();
    else if (id == QLatin1String("ID_Borrar"))
        comandoBorrar();
    else if (id == QLatin1String("ID_Buscar"))
        comandoBuscar();
    else if (id == QLatin1String("ID_Actualizar"))
        comandoActualizar();
    else if (id == QLatin1String("ID_Notas"))
        comandoNotas();
    else if (id == QLatin1String("ID_Autorizacion"))
        comandoAutorizacion();
    else if (id == QLatin1String("ID_Imprimir"))
        comandoImprimir();
    else if (id == QLatin1String("ID_Torvel"))
        comandoTorvel();
    else if (id == QLatin1String("ID_DerechosRPU"))
        comandoDerechosRPU();
    else if (id == QLatin1String("ID_ListarIncRecintos"))
        IncidenciasRecintos::ListarIncidenciasRecintos(datos_, sigpac_.get(), cifNifActual(), nombreActual(), true,
                                                       *prompter_, *informes_,
                                                       QStringLiteral("tlbSolicitantes_ToolClick"));
    else if (id == QLatin1String("ID_ReOrdenarDerechos")) {
        // Renumbering can change what the current row holds, so its detail is painted again,
        // unless the grid is empty and there is no row to paint.
        RenumerarDerechos();
        if (jgrDerechos->rowCount() > 0) PintaDatosDerechos();
    } else if (EsNavegacion(id))
        MoverRegistro(id);
}

// Returns true when the caller may go on, either because nothing was changed or because the user
// agreed to lose it. Agreement only drops the mark: the fields keep the typed values until the
// caller loads or clears them, and a second call does not ask again.
bool frmSolicitantes::dejaCambios()
{
    if (!bModificado_) return true;
    if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return false;
    bModificado_ = false;
    return true;
}

// ---- saving

bool frmSolicitantes::Guardar()
{
    // The code of the applicant in the list, under which the detail tabs save their records. The
    // "Detalles" tab uses d.cifNif instead, because the code itself may have been edited there.
    const QString cif = cifNifActual();
    auto foco = [this](const QString& campo) {
        if (QWidget* w = campoPorNombre(this, campo)) w->setFocus();
    };
    switch (pestana()) {
    // There is nothing to save on the list. Returning false makes comandoGuardar() stop before it
    // changes the editing state.
    case kGeneral: return false;
    case kDetalles: {
        DatosSolicitante d = leeDetalles();
        // Copied before the save, because estado_ is handed to it and may no longer say afterwards
        // that the applicant was new.
        const bool nuevo = estado_.nuevo;
        const ResultadoGuardar r = GuardarSolicitante(datos_, *prompter_, d, estado_, contexto_);
        if (!r.guardado) {
            foco(r.campo);
            return false;
        }
        // The save leaves the row locked, under the code saved: a changed code took the lock along.
        if (!nuevo) bloqueo_.conserva();
        bloqueo_ = BloqueoSolicitante::adopta(datos_, d.cifNif);
        // The fields are filled again from d, which the save may have adjusted, so the screen
        // shows what was stored and not what was typed.
        muestraDetalles(d);
        if (nuevo) {
            bNuevo_ = false;
            // The three flags of the Refresca methods stand for a row added, a row deleted and a
            // row changed, in that order. With all three false, as in comandoActualizar(), the
            // list is read again.
            RefrescaSolicitantes(true, false, false);
            Funciones::MuestraMensajeBarraEstado(stbSolicitantes, TextoSolicitantes(jgrSolicitantes->rowCount()));
        } else {
            RefrescaSolicitantes(false, false, true);
        }
        Sesion.sCifNifActual = d.cifNif;
        // The tabs up to kDer open as soon as the applicant exists. The entitlements tab is set
        // apart from them, because it depends on whether the save found that the applicant has
        // entitlements.
        habilitaPestanas(kDetalles, kDer, true);
        vstSolicitantes->setTabEnabled(kDerechosRPU, r.tieneDerechos);
        return true;
    }
    case kRecintos: {
        // Validar() checks the controls in the frame before they are read, so leeRecinto() works
        // on fields that have passed. The holdings and ear tags tabs do the same.
        if (!Funciones::Validar(vseDetallesParcelas, datos_, *prompter_)) return false;
        Recinto r = leeRecinto();
        const ResultadoFicha f = GuardarRecinto(datos_, *prompter_, cif, r, sigpac_.get());
        if (!f.guardado) {
            foco(f.campo);
            return false;
        }
        if (f.nuevo) {
            bNuevo_ = false;
            RefrescaParcelas(true, false, false);
            // The order number is known only once the save is done. It is written into column 0 of
            // the current row, so this must follow the refresh that adds the row.
            jgrRecintos->model()->setValue(jgrRecintos->currentRow(), 0, f.orden);
            muestraCuenta(jgrRecintos);
        } else {
            RefrescaParcelas(false, false, true);
        }
        // Kept as the starting province and municipality for the next enclosure, since those of
        // one applicant often share them. comandoBorrar() clears both when the last enclosure
        // goes.
        provinciaDefecto_ = r.provincia;
        municipioDefecto_ = r.municipio;
        jgrRecintos->view()->setFocus();
        return true;
    }
    case kExplotaciones: {
        if (!Funciones::Validar(vseDetallesExplotaciones, datos_, *prompter_)) return false;
        Explotacion x = leeExplotacion();
        const ResultadoFicha f = GuardarExplotacion(datos_, *prompter_, cif, x);
        if (!f.guardado) {
            foco(f.campo);
            return false;
        }
        // The number given by the save is shown for new and existing holdings alike;
        // comandoBorrar() later reads the detail fields to know which holding to delete.
        txtExpNumord->setText(QString::number(f.orden));
        if (f.nuevo) {
            bNuevo_ = false;
            RefrescaExplotaciones(true, false, false);
            muestraCuenta(jgrExplotaciones);
        } else {
            RefrescaExplotaciones(false, false, true);
        }
        jgrExplotaciones->view()->setFocus();
        return true;
    }
    case kCrotales: {
        if (!Funciones::Validar(vseDetallesCrotales, datos_, *prompter_)) return false;
        Crotal c = leeCrotal();
        const ResultadoFicha f = GuardarCrotal(datos_, *prompter_, cif, c);
        // The save may rewrite the identifier, and the field follows even when the save fails, so
        // the user corrects the same text that was examined.
        if (c.identificador != txtCroNumIde->text()) txtCroNumIde->setText(c.identificador);
        if (!f.guardado) {
            foco(f.campo);
            return false;
        }
        if (f.nuevo) {
            bNuevo_ = false;
            RefrescaCrotales(true, false, false);
            jgrCrotales->model()->setValue(jgrCrotales->currentRow(), 0, f.orden);
            muestraCuenta(jgrCrotales);
        } else {
            RefrescaCrotales(false, false, true);
        }
        GuardaUltimoCrotal();
        jgrCrotales->view()->setFocus();
        return true;
    }
    case kDer: {
        // The options are part of the applicant's data, so the whole applicant is read, although
        // this save deals only with the options for entitlements.
        DatosSolicitante d = leeDetalles();
        const ResultadoGuardar r = GuardarOpcionesDerechos(datos_, *prompter_, d, estado_);
        if (!r.guardado) return false;
        vstSolicitantes->setTabEnabled(kDerechosRPU, r.tieneDerechos);
        return true;
    }
    case kDerechosRPU: {
        const Derecho d = leeDerecho();
        // The options are taken from the controls of the other tab, so the entitlement is checked
        // against what those show at this moment.
        const ResultadoFicha f = GuardarDerecho(datos_, *prompter_, cif, d, leeDetalles().opciones);
        if (!f.guardado) {
            foco(f.campo);
            return false;
        }
        // The save has renumbered the entitlements: the grid is read again and shows the one saved.
        if (f.escrito) bNuevo_ = false;
        CargaJgrDerechos(false);
        if (f.escrito) {
            // The saved entitlement is found by its identifier, since its row may have moved with
            // the renumbering. The search takes the column counted from 1, hence the + 1: grid
            // column 2 is passed as 3. A negative result means not found, and the current row is
            // left alone.
            const int fila = Funciones::BuscarEnMatrizDoble(jgrDerechos->model()->rows(), QVariant(d.identificador),
                                                            jgrDerechos->columnIndex(QStringLiteral("Derecho")) + 1);
            bRefrescando_ = true;
            if (fila >= 0) jgrDerechos->setCurrentRow(fila);
            bRefrescando_ = false;
            // The row was chosen by code with bRefrescando_ set, so the remembered previous row is
            // brought into line by hand.
            filaAnterior_[kDerechosRPU] = jgrDerechos->currentRow();
        }
        if (f.nuevo) muestraCuenta(jgrDerechos);
        if (jgrDerechos->rowCount() > 0) PintaDatosDerechos();
        vstSolicitantes->setTabEnabled(kDerechosRPU, f.tieneDerechos);
        return true;
    }
    default: return false;
    }
}

void frmSolicitantes::comandoGuardar(bool nuevoDespues)
{
    bGuardando_ = true;
    // A toolbar click need not take the focus from the field being edited, so its validation is
    // run explicitly. If it fails, Guardar() is not called. Either failure leaves the editing
    // state and the unsaved values as they are.
    if (!validaFoco() || !Guardar()) {
        bGuardando_ = false;
        return;
    }
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    if (nuevoDespues) {
        const CursorEspera espera;
        // A detail tab gets a blank record and stays open. nuevaFicha() returns false on
        // "Detalles", and only then is a new applicant started. The list cannot get this far,
        // because Guardar() refuses it.
        if (!nuevaFicha(false)) {
            // The applicant just saved is left, a new one's row inserted locked as well.
            bloqueo_.suelta();
            // The flag marks the tab change as one made by code, and pestanaAnterior_ is set by
            // hand to match. The flag must be lowered again before the user can change tab.
            bCambiandoPestana_ = true;
            vstSolicitantes->setCurrentIndex(kDetalles);
            pestanaAnterior_ = kDetalles;
            bCambiandoPestana_ = false;
            LimpiaDatosSolicitante();
            editaNuevoSolicitante();
        }
    }
    bGuardando_ = false;
}

void frmSolicitantes::comandoDeshacer()
{
    // Undo asks before it drops changes. A refusal ends the command with the fields and the
    // new-record mark untouched.
    if (!dejaCambios()) return;
    switch (pestana()) {
    case kRecintos:
    case kExplotaciones:
    case kCrotales:
    case kDerechosRPU: {
        bNuevo_ = false;
        DataGrid* g = gridDePestana(pestana());
        // Undoing a new record brings back the detail of the current row. In an empty grid there
        // is nothing to go back to, and actualizaMarcoDetalle() adjusts the frame in both cases.
        if (g->rowCount() > 0) {
            if (g == jgrRecintos) PintaDatosParcelas();
            if (g == jgrExplotaciones) PintaDatosExplotaciones();
            if (g == jgrCrotales) PintaDatosCrotales();
            if (g == jgrDerechos) PintaDatosDerechos();
        }
        actualizaMarcoDetalle(g);
        break;
    }
    case kDer: CargaDatosSolicitantes(false); break;
    default:
        bNuevo_ = false;
        // On "Detalles", the undo reloads the listed applicant, or leaves a blank form if the list
        // is empty, as happens after giving up the very first applicant.
        if (jgrSolicitantes->rowCount() > 0 && pestana() == kDetalles)
            CargaDatosSolicitantes(false);
        else if (pestana() == kDetalles)
            LimpiaDatosSolicitante();
        // Starting a new applicant closed these tabs. They open again only if there is an
        // applicant in the list for them to belong to.
        habilitaPestanas(kRecintos, kDer, jgrSolicitantes->rowCount() > 0);
        break;
    }
    EstadoEdicion(kGuardado);
}

// The detail rows kept for the grids belong to the applicant that was shown.
void frmSolicitantes::olvidaFichas()
{
    aRecintos_.clear();
    aExplotaciones_.clear();
    aCrotales_.clear();
    aDerechos_.clear();
}

void frmSolicitantes::comandoInsertar()
{
    if (!dejaCambios()) return;
    // On a detail tab the new record belongs to the current applicant and the command ends here.
    // What follows is for the list and "Detalles", where inserting means a new applicant.
    if (nuevaFicha(true)) return;
    // A new applicant: the list's applicant is left.
    if (pestana() == kDetalles) bloqueo_.suelta();
    LimpiaDatosSolicitante();
    // The grids are emptied with bRefrescando_ set, which tells row changes made by code from
    // those made by the user. The four grids still held the previous applicant's rows.
    bRefrescando_ = true;
    for (DataGrid* g : {jgrRecintos, jgrExplotaciones, jgrCrotales, jgrDerechos}) g->setRows({}, 0);
    bRefrescando_ = false;
    olvidaFichas();
    Funciones::ConfiguraJanusGridEx(jgrExplotaciones);
    Funciones::ConfiguraJanusGridEx(jgrCrotales);
    InicializaOpciones();
    // Reset after the clearing above, which may itself have marked the form as changed.
    bModificado_ = false;
    bNuevo_ = true;
    bCambiandoPestana_ = true;
    // The tab has to be enabled before it is selected: after the last applicant was deleted,
    // comandoBorrar() left it disabled.
    vstSolicitantes->setTabEnabled(kDetalles, true);
    vstSolicitantes->setCurrentIndex(kDetalles);
    pestanaAnterior_ = kDetalles;
    bCambiandoPestana_ = false;
    editaNuevoSolicitante();
}

// Prepares a blank record on the current tab and returns true, or returns false on the list and
// "Detalles", where the caller must start a new applicant. conAutonomico is true only for the
// insert command; after a save the regional code button is left as it is.
bool frmSolicitantes::nuevaFicha(bool conAutonomico)
{
    switch (pestana()) {
    case kRecintos:
        NuevoRecinto();
        vseDetallesParcelas->setEnabled(true);
        txtPCACodPrv->setFocus();
        return true;
    case kExplotaciones:
        NuevaExplotacion();
        vseDetallesExplotaciones->setEnabled(true);
        if (conAutonomico) cmdAutonomico->setEnabled(true);
        txtExpCodExp->setFocus();
        return true;
    case kCrotales:
        NuevoCrotal();
        vseDetallesCrotales->setEnabled(true);
        txtCroNumIde->setFocus();
        return true;
    case kDerechosRPU:
        NuevoDerecho();
        vseDetallesDerechos->setEnabled(true);
        txtDerID->setFocus();
        return true;
    // The options are a single set per applicant, not a list of records, so a new one just means
    // clearing the controls.
    case kDer: LimpiaOpciones(); return true;
    default: return false;
    }
}

void frmSolicitantes::editaNuevoSolicitante()
{
    // The detail records are saved under an applicant's code, which a new applicant does not have
    // yet. The tabs stay closed until Guardar() has stored it.
    habilitaPestanas(kRecintos, kDerechosRPU, false);
    EstadoEdicion(kEditando);
    // Entering the editing state does not count as a change: a new applicant that nobody has typed
    // into can be left without being asked about it.
    bModificado_ = false;
    txtSolCifNif->setFocus();
}

void frmSolicitantes::comandoBorrar()
{
    QApplication::beep();
    if (!dejaCambios()) return;
    // The default answer is No, so pressing Enter by reflex deletes nothing.
    if (prompter_->ask(QStringLiteral("¿ Está seguro de que desea borrar ?"), Buttons::YesNo, Answer::No,
                       Icon::Warning) != Answer::Yes)
        return;
    const CursorEspera espera;
    const QString cif = cifNifActual();
    Error e;
    switch (pestana()) {
    case kGeneral: {
        QStringList cifs;
        const QList<int> filas = jgrSolicitantes->selectedRows();
        for (int fila : filas) cifs << jgrSolicitantes->model()->value(fila, kColCifNif).toString();
        // The selected rows are deleted, and the current applicant only when none is selected.
        // With three rows selected and a fourth one current, the three go and the fourth stays.
        if (cifs.isEmpty() && !cif.isEmpty()) cifs << cif;
        StatusBarProgress progreso(stbSolicitantes);
        const ResultadoBorrarSolicitantes r = BorrarSolicitantes(datos_, *prompter_, progreso, cifs);
        if (!r.borrados.isEmpty()) {
            Sesion.sCifNifActual.clear();
            olvidaFichas();
        }
        // After a request for several, the list is read again, since some may have been deleted
        // and others not. For a single applicant its row is taken out, and only if it was really
        // deleted.
        if (cifs.size() > 1)
            RefrescaSolicitantes(false, false, false);
        else if (!r.borrados.isEmpty())
            RefrescaSolicitantes(false, true, false);
        const bool hay = jgrSolicitantes->rowCount() > 0;
        marcaHerramienta(QStringLiteral("ID_Borrar"), hay);
        Funciones::MuestraMensajeBarraEstado(stbSolicitantes, TextoSolicitantes(jgrSolicitantes->rowCount()));
        habilitaPestanas(kDetalles, kDerechosRPU, hay);
        break;
    }
    case kDetalles: {
        // The applicant is loaded again before it is deleted; if that fails, nothing is deleted.
        if (!CargaDatosSolicitantes(false)) break;
        StatusBarProgress progreso(stbSolicitantes);
        const ResultadoBorrarSolicitantes r = BorrarSolicitantes(datos_, *prompter_, progreso, {cif});
        if (r.borrados.isEmpty()) break;
        bloqueo_.conserva();  // the row took its lock along
        Sesion.sCifNifActual.clear();
        olvidaFichas();
        RefrescaSolicitantes(false, true, false);
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrSolicitantes->rowCount() > 0);
        Funciones::MuestraMensajeBarraEstado(stbSolicitantes, TextoSolicitantes(jgrSolicitantes->rowCount()));
        if (jgrSolicitantes->rowCount() > 0)
            CargaDatosSolicitantes(false);
        else
            habilitaPestanas(kDetalles, kDerechosRPU, false);
        break;
    }
    case kRecintos: {
        if (jgrRecintos->currentRow() < 0) break;
        // The detail is painted again from the current row, because leeRecinto() reads the
        // controls. Changes the user has just agreed to drop could still be in them and would
        // describe a different enclosure. Holdings and ear tags are repainted for the same reason.
        PintaDatosParcelas();
        if (!BorrarRecinto(datos_, *prompter_, cif, leeRecinto(), e)) {
            // A false result without an error is a deletion that was not carried out, such as one
            // turned down in a prompt, so there is nothing to report.
            if (e) reporta(e, QStringLiteral("tlbSolicitantes_ToolClick"));
            break;
        }
        RefrescaParcelas(false, true, false);
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrRecintos->rowCount() > 0);
        if (jgrRecintos->rowCount() > 0) {
            PintaDatosParcelas();
        } else {
            // The defaults are cleared before NuevoRecinto() prepares the blank form, so the place
            // of a deleted enclosure is not offered again.
            provinciaDefecto_.clear();
            municipioDefecto_.clear();
            NuevoRecinto();
            // The blank form only fills the empty page. Without this reset it would count as an
            // insertion in progress, and the frame is disabled to match.
            bNuevo_ = false;
            vseDetallesParcelas->setEnabled(false);
        }
        muestraCuenta(jgrRecintos);
        break;
    }
    case kExplotaciones: {
        if (jgrExplotaciones->currentRow() < 0) break;
        PintaDatosExplotaciones();
        const Explotacion x = leeExplotacion();
        if (!BorrarExplotacion(datos_, *prompter_, cif, x.orden, x.codigo, e)) {
            if (e) reporta(e, QStringLiteral("tlbSolicitantes_ToolClick"));
            break;
        }
        RefrescaExplotaciones(false, true, false);
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrExplotaciones->rowCount() > 0);
        if (jgrExplotaciones->rowCount() > 0) {
            PintaDatosExplotaciones();
        } else {
            NuevaExplotacion();
            bNuevo_ = false;
            cmdAutonomico->setEnabled(false);
            vseDetallesExplotaciones->setEnabled(false);
        }
        muestraCuenta(jgrExplotaciones);
        break;
    }
    case kCrotales: {
        if (jgrCrotales->currentRow() < 0) break;
        PintaDatosCrotales();
        // The error is assigned and tested in one step: an Error counts as true when something
        // failed.
        if ((e = BorrarCrotal(datos_, cif, txtCroNumIde->text()))) {
            reporta(e, QStringLiteral("tlbSolicitantes_ToolClick"));
            break;
        }
        RefrescaCrotales(false, true, false);
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrCrotales->rowCount() > 0);
        if (jgrCrotales->rowCount() > 0) {
            PintaDatosCrotales();
            jgrCrotales->view()->setFocus();
        } else {
            NuevoCrotal();
            bNuevo_ = false;
            vseDetallesCrotales->setEnabled(false);
        }
        muestraCuenta(jgrCrotales);
        break;
    }
    case kDer:
        if ((e = BorrarOpcionesDerechos(datos_, cif))) {
            reporta(e, QStringLiteral("tlbSolicitantes_ToolClick"));
            break;
        }
        CargaDatosSolicitantes(false);
        break;
    case kDerechosRPU: {
        QStringList ids;
        const int col = jgrDerechos->columnIndex(QStringLiteral("Derecho"));
        for (int fila : jgrDerechos->selectedRows()) ids << jgrDerechos->model()->value(fila, col).toString();
        // With no rows selected, the current one is deleted, as in the list of applicants.
        if (ids.isEmpty() && jgrDerechos->currentRow() >= 0)
            ids << jgrDerechos->model()->value(jgrDerechos->currentRow(), col).toString();
        if ((e = BorrarDerechos(datos_, cif, ids))) {
            reporta(e, QStringLiteral("tlbSolicitantes_ToolClick"));
            break;
        }
        // Deleting leaves gaps in the order of the entitlements, so they are renumbered before the
        // count and the detail are shown.
        RenumerarDerechos();
        muestraCuenta(jgrDerechos);
        if (jgrDerechos->rowCount() > 0) PintaDatosDerechos();
        break;
    }
    default: break;
    }
    bNuevo_ = false;
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
}

void frmSolicitantes::comandoBuscar()
{
    // Remembered beforehand because dejaCambios() lowers bModificado_ when the user agrees. The
    // state goes back to saved only if there really were changes to drop.
    const bool habia = bModificado_;
    if (!dejaCambios()) return;
    if (habia) EstadoEdicion(kGuardado);
    const int p = pestana();
    const QString origen = OrigenBusqueda(p, cifNifActual());
    // An empty source means that the current tab has nothing to search in.
    if (origen.isEmpty()) return;
    frmQuikFind buscar(this);
    buscar.sRecordSource = origen;
    buscar.oDatos = &datos_;
    buscar.prompter = prompter_;
    buscar.exec();
    Funciones::MuestraMensajeBarraEstado(stbSolicitantes, QString());
    // The dialog has closed by now, and its choice is read from the shared search result, not from
    // the dialog object.
    AplicaBusqueda();
}

void frmSolicitantes::AplicaBusqueda()
{
    if (!Funciones::HayResultadoBusqueda()) return;
    const int p = pestana();
    const QString clave = ClaveBusqueda(p);
    QVariant valor = Funciones::oResultadoBusqueda().value(clave);
    // The entitlement's key is compared as a number, so the result is converted first. Text that
    // is not a number becomes -1, which is meant to match no row.
    if (p == kDerechosRPU) valor = static_cast<qlonglong>(SpanishText::toNumber(valor).value_or(-1));
    DataGrid* g = gridDePestana(p);
    const int fila = Funciones::BuscarEnMatrizDoble(g->model()->rows(), valor, g->columnIndex(clave) + 1);
    if (fila < 0) return;
    const CursorEspera espera;
    // The lock on the applicant being left is released only once a row has been found. A search
    // without a match returns above and keeps both the applicant and its lock.
    if (p == kDetalles) bloqueo_.suelta();
    g->setCurrentRow(fila);
    // If the applicant found cannot be loaded, the window goes back to the list, so "Detalles"
    // does not go on showing the previous one under the new row.
    if (p == kDetalles && !CargaDatosSolicitantes(false)) vstSolicitantes->setCurrentIndex(kGeneral);
}

void frmSolicitantes::comandoActualizar()
{
    if (!dejaCambios()) return;
    switch (pestana()) {
    case kRecintos:
        RefrescaParcelas(false, false, false);
        if (jgrRecintos->rowCount() > 0) PintaDatosParcelas();
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrRecintos->rowCount() > 0);
        break;
    case kExplotaciones:
        RefrescaExplotaciones(false, false, false);
        if (jgrExplotaciones->rowCount() > 0) PintaDatosExplotaciones();
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrExplotaciones->rowCount() > 0);
        marcaHerramienta(QStringLiteral("ID_Torvel"), true);
        break;
    case kCrotales:
        RefrescaCrotales(false, false, false);
        if (jgrCrotales->rowCount() > 0) PintaDatosCrotales();
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrCrotales->rowCount() > 0);
        ActivaHerramientasCrotales(true);
        break;
    case kDer: CargaDatosSolicitantes(false); break;
    case kDerechosRPU:
        Refrescaderechos(false, false, false);
        if (jgrDerechos->rowCount() > 0) PintaDatosDerechos();
        marcaHerramienta(QStringLiteral("ID_DerechosRPU"), true);
        marcaHerramienta(QStringLiteral("ID_ReOrdenarDerechos"), true);
        break;
    default:
        // The list and "Detalles" share this branch, and on both it is the list of applicants that
        // is read again.
        RefrescaSolicitantes(false, false, false);
        marcaHerramienta(QStringLiteral("ID_Borrar"), jgrSolicitantes->rowCount() > 0);
        break;
    }
}

// Opens a dialog on the current applicant. From the list a lock is taken just for the dialog, and
// if it is refused nothing opens. On the other tabs the applicant is already loaded, and the
// window's own lock serves.
void frmSolicitantes::conSolicitanteBloqueado(const std::function<void(const QString&)>& abre)
{
    const QString cif = cifNifActual();
    if (cif.isEmpty()) return;
    // Declared outside the if so that it lives until abre() returns. Inside the block, the lock
    // would be gone before the dialog opened.
    std::optional<BloqueoSolicitante> bloqueo;
    if (pestana() == kGeneral) {
        bloqueo.emplace(datos_, *prompter_, cif);
        if (!bloqueo->tomado()) return;
    }
    abre(cif);
}

void frmSolicitantes::comandoNotas()
{
    conSolicitanteBloqueado([this](const QString& cif) {
        frmNotas notas(this);
        notas.CifNif = cif;
        notas.nombre = nombreActual();
        notas.oDatos = &datos_;
        notas.prompter = prompter_;
        notas.exec();
    });
}

void frmSolicitantes::MoverRegistro(const QString& id)
{
    if (!dejaCambios()) return;
    const int p = pestana();
    // The options are a single set and the entitlements are not browsed with these buttons, so the
    // command has no effect on those two tabs.
    if (p == kDer || p == kDerechosRPU) return;
    if (p == kDetalles) bloqueo_.suelta();
    DataGrid* g = gridDePestana(p);
    // Movement follows the rows as the grid shows them.
    QList<int> orden;
    // Collects the data rows in the order shown, leaving out lines with no data row, such as group
    // headers. If the grid shows rows 2, 0, 1 and row 0 is current, its position is 1, and moving
    // to position 2 selects data row 1.
    for (QModelIndex i = g->model()->firstDataIndex(); i.isValid(); i = g->view()->indexBelow(i))
        if (g->model()->dataRow(i) >= 0) orden << g->model()->dataRow(i);
    const int actual = static_cast<int>(orden.indexOf(g->currentRow()));
    // The namespace is needed because the method has the same name as the function that works out
    // the destination. A negative result means there is no row to move to.
    const int destino = Solicitantes::MoverRegistro(id, actual, static_cast<int>(orden.size()));
    if (destino >= 0) g->setCurrentRow(orden.at(destino));
    // On "Detalles" the applicant is loaded again even if the row did not change, because its lock
    // was already released above.
    if (p == kDetalles && !CargaDatosSolicitantes(false)) vstSolicitantes->setCurrentIndex(kGeneral);
}

void frmSolicitantes::herramientaSexoElegida()
{
    cboHerramientaTipo->clear();
    marcaHerramienta(QStringLiteral("ID_Tipo"), true);
    if (TiposHerramientaHabilitados(cboHerramientaSexo->currentText()))
        cboHerramientaTipo->addItems(TiposHerramienta());
    else
        marcaHerramienta(QStringLiteral("ID_Tipo"), false);
    // On an empty combo, index 0 selects nothing, so the call fits both cases.
    cboHerramientaTipo->setCurrentIndex(0);
}

void frmSolicitantes::comandoAutorizacion()
{
    const auto abre = [this](const QString& cif) {
        frmAutorizacion autorizacion(this);
        autorizacion.CifNif = cif;
        autorizacion.Solicitante = nombreActual();
        autorizacion.oDatos = &datos_;
        autorizacion.prompter = prompter_;
        autorizacion.informes = informes_;
        autorizacion.exec();
    };
    // From the list there is no loaded record to keep in step with the dialog, so neither the
    // stamp nor the two contact fields need attention.
    if (pestana() == kGeneral) {
        conSolicitanteBloqueado(abre);
        return;
    }
    // The applicant is loaded: its data tab shows what the authorisation stored, and the save's stamp follows.
    escrituraPropia([&] { conSolicitanteBloqueado(abre); });
    Error e;
    const Autorizacion::Datos guardados = Autorizacion::Cargar(datos_, cifNifActual(), e);
    if (e) {
        reporta(e, QStringLiteral("tlbSolicitantes_ToolClick"));
        return;
    }
    // The earlier value is kept and put back, not simply set to false, so a painting already under
    // way goes on being one. With the flag up, the two stored values do not pass for typing by the
    // user.
    const bool antes = bPintando_;
    bPintando_ = true;
    txtSolEMail->setText(guardados.email);
    txtSolMovil->setText(guardados.movil);
    bPintando_ = antes;
}

void frmSolicitantes::comandoImprimir()
{
    // The name for the reports comes from the "Detalles" controls, whichever tab is in front, so
    // they must hold the current applicant.
    const DatosSolicitante d = leeDetalles();
    const QString nombre = Listados::NombreCompleto(d.nombre, d.apellido1, d.apellido2);
    switch (pestana()) {
    case kGeneral:
    case kDetalles: {
        frmListadoSolicitantes listado(this);
        listado.oDatos = &datos_;
        listado.prompter = prompter_;
        listado.informes = informes_;
        listado.exec();
        break;
    }
    case kRecintos: {
        rptRecintosSIGPAC informe(datos_);
        informe.LetCifNif = cifNifActual();
        informe.LetNombre = nombre;
        informes_->preview(informe, QStringLiteral("Listado de Recintos SIGPAC"));
        break;
    }
    case kExplotaciones: {
        rptExplotacionesGanaderas informe(datos_);
        informe.LetCifNif = cifNifActual();
        informe.LetNombre = nombre;
        informes_->preview(informe, QStringLiteral("Listado de Explotaciones Ganaderas"));
        break;
    }
    case kCrotales: {
        frmListadoCrotales listado(this);
        listado.CifNif = cifNifActual();
        listado.Nombre = nombre;
        listado.oDatos = &datos_;
        listado.prompter = prompter_;
        listado.informes = informes_;
        listado.exec();
        break;
    }
    default: break;
    }
}

void frmSolicitantes::comandoTorvel()
{
    // The whole sequence runs inside escrituraPropia(), not just the dialog, because the livestock
    // units stored at the end are also a write by this window.
    escrituraPropia([this] {
        frmDatosTorvel torvel(this);
        torvel.CifNif = cifNifActual();
        torvel.Solicitante = nombreActual();
        torvel.oDatos = &datos_;
        torvel.prompter = prompter_;
        torvel.exec();
        update();
        CargaJgrExplotaciones(false);
        if (jgrExplotaciones->rowCount() > 0) PintaDatosExplotaciones();
        CargaJgrCrotales(false);
        if (jgrCrotales->rowCount() > 0) PintaDatosCrotales();
        // The current livestock units of the entitlements tab are stored with the applicant.
        const double ugm = SpanishText::toNumber(QStringLiteral("0") + txtSolUGMAct->text()).value_or(0.0);
        if (Error e = GuardaUGMActual(datos_, cifNifActual(), ugm))
            reporta(e, QStringLiteral("tlbSolicitantes_ToolClick"));
    });
}

// Runs a write of this window's own without making the loaded applicant look changed by somebody
// else. The stamp is compared before the write and taken again after it, but only if it was up to
// date. An earlier change from elsewhere therefore still shows when the applicant is saved.
void frmSolicitantes::escrituraPropia(const std::function<void()>& escribe)
{
    const bool alDia = Solicitantes::SelloAlDia(datos_, estado_);
    escribe();
    if (alDia) Solicitantes::TomaSello(datos_, estado_);
}

void frmSolicitantes::comandoDerechosRPU()
{
    escrituraPropia([this] {
        frmDatosDerechos derechos(this);
        derechos.CifNif = cifNifActual();
        derechos.Solicitante = nombreActual();
        derechos.oDatos = &datos_;
        derechos.prompter = prompter_;
        derechos.carpetaDerechos = Sesion.sDirDerechos;
        derechos.exec();
    });
    // The dialog may have changed the entitlements, so they are renumbered and the detail painted
    // again from the current row.
    update();
    RenumerarDerechos();
    if (jgrDerechos->rowCount() > 0) PintaDatosDerechos();
}

void frmSolicitantes::ofreceRecintosAnteriores()
{
    // Recovery is offered only to an applicant with no enclosures yet, so it cannot add to or
    // repeat existing ones, and only when the earlier database is there: recuperarWin_ may be
    // null.
    if (jgrRecintos->rowCount() > 0 || !recuperarWin_) return;
    const QString cif = txtSolCifNif->text();
    // The grid is reloaded through the callback, at the moment the recovery asks for it. The list
    // of incidents follows only if the recovery returns true, with false where the toolbar command
    // passes true.
    if (RecuperarDatos::Recintos(datos_, recuperarWin_.get(), sigpac_.get(), cif, *prompter_,
                                 [this] { CargaJgrRecintos(false); }))
        IncidenciasRecintos::ListarIncidenciasRecintos(datos_, sigpac_.get(), cif, nombreActual(), false, *prompter_,
                                                       *informes_, QStringLiteral("vstSolicitantes_Switch"));
}
