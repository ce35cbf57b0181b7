/*
 * Moves one declared line between the row list and the editor's controls and applies the field
 * rules as the clerk works. A line goes to the screen through ponEditor and comes back through
 * LeeEditor as a LineaEditor; most rules take such a copy, change it, and the caller writes the
 * result back to the controls. The flag cargando_ marks values put in by the program, so that
 * checks, plot look-ups and click rules stay quiet meanwhile. Key and focus events enter through
 * eventFilter, which opens the dialogs and calls valida, and valida in turn recalculates the form
 * number and the fields that take input. recintoCambiado_ carries a change of plot reference from
 * the place that made it to the next valida, which then reloads the SIGPAC data.
 */
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>

#include "applicants/recintos.h"
#include "applications/predicados_impresion.h"
#include "declaration/lineas_agroambientales.h"
#include "declaration/referencia_cultivo.h"
#include "declaration/ui/frmLineaAgroambiental.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/frmRecintosSigPac.h"
#include "declaration/ui/frmTipoCambio.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/sigpac.h"
#include "shell/text/value_readers.h"
#include "shell/ui/codigos.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"

using namespace Declaracion;

// The line editor: showing and reading a line, the rules of its fields, their look-ups and dialogs, and the keys.

namespace {

// The editor's dialogs, answered by the program's windows.
struct DialogosLineaPropios : DialogosLineaDOS {
    cClaseDatosADO& datos;
    Prompter& prompter;
    QWidget* padre;
    QString cifNif;
    int solicitud;
    DialogosLineaPropios(cClaseDatosADO& d, Prompter& p, QWidget* w, const QString& c, int s)
        : datos(d), prompter(p), padre(w), cifNif(c), solicitud(s)
    {
    }
    RespuestaLineasAyudaDOS LineasAyuda(const PeticionLineasAyudaDOS& p) override
    {
        frmLineaAyuda d(datos, prompter, padre);
        d.LetLinAyu = p.permitidas;
        d.LetLineas = p.lineas;
        d.letPrd = p.producto;
        d.letVar = p.variedad;
        d.letCompREM = p.complementariaRemolacha;
        d.LetTexto = p.texto;
        d.letDos = true;
        d.exec();
        return {d.GetLineas(), d.GetEscape()};
    }
    QString TipoCambio(const QString& tipCam, const QString& texto) override
    {
        frmTipoCambio d(padre);
        // One assignment feeds both inputs, so the dialog starts with the same codes as its lines
        // and as its exchange type.
        d.LetLineas = d.LetTipCam = tipCam;
        d.LetTexto = texto;
        d.letDos = true;
        d.exec();
        return d.GetLineas();
    }
    RespuestaAgroambientalDOS Agroambiental(const PeticionAgroambientalDOS& p) override
    {
        frmLineaAgroambiental d(datos, prompter, padre);
        d.LetCifNif = cifNif;
        d.LetSolicitud = solicitud;
        d.LetLineas = p.lineas;
        d.LetCodPrd = p.producto;
        d.LetCodVar = p.variedad;
        d.LetTexto = p.texto;
        d.letDos = true;
        // The field's current value is handed over only when a key opened the dialog; opened by
        // the check box, the dialog keeps its own initial value.
        if (p.porTecla) d.letAyu2078 = p.ayu2078;
        d.exec();
        // The answer is copied out before LetDescargando is set, so nothing the flag sets off can
        // alter what is returned.
        const RespuestaAgroambientalDOS r{d.GetLineas(), d.GetAyu2078()};
        d.LetDescargando = true;
        return r;
    }
};

}  // namespace

// Shows a whole line. The order of the steps matters, because several helpers called on the way
// read the controls back instead of taking e: the codes must be in their fields before the names
// are looked up and before habilitaSemilla runs.
void frmDeclaracionSuperficiesDOS::ponEditor(const LineaEditor& e)
{
    // The earlier value is restored at the end instead of false, so a caller that is itself
    // loading stays in that state.
    const bool antes = cargando_;
    cargando_ = true;
    // Zero stands for "no number" and is shown as an empty field; LeeEditor turns the empty text
    // back into 0, so the value survives the round trip.
    txtParNumImp->setText(e.impreso ? QString::number(e.impreso) : QString());
    txtParNumPa->setText(e.numero ? QString::number(e.numero) : QString());
    txtParNumPac->setText(e.linea ? QString::number(e.linea) : QString());
    // The order number comes from the window's orden_, not from e, so the caller has to set orden_
    // before calling.
    txtParNumOrd->setText(orden_ ? QString::number(orden_) : QString());
    txtParSupPA->setValue(e.supParcela);
    txtParLibreAgr->setValue(e.libreParcela);
    txtParCodPrd->setText(e.codPrd);
    Error err;
    lblPrdNombre->setText(e.codPrd.isEmpty() ? QString() : LeeCultivoDOS(datos_, e.codPrd, err).nombre);
    txtParCodVar->setText(e.codVar);
    // The line's own variety name, never the one the last line left; the variety takes input only where the clerk
    // chooses one, and a crop's only variety is shown as it is.
    VariedadesCultivo variedades;
    // A failed crop look-up leaves err set and skips this query; the list then stays empty and the
    // name and the enabled state below follow from an empty list.
    if (!e.codPrd.isEmpty() && !err) err = LeeVariedadesCultivo(datos_, e.codPrd.trimmed(), variedades);
    lblVarNombre->setText(variedades.nombre(e.codVar));
    txtParCodVar->setEnabled(variedades.aElegir());
    txtParLinAyu->setText(e.linAyu);
    txtParCodPrv->setText(e.provincia);
    txtParCodMun->setText(e.municipio);
    // Both names are cleared first because the checks below, which work on the code fields, are
    // skipped without a prompter or a province, and a name from the line shown before would
    // otherwise stay.
    lblPrvNombreParcela->clear();
    lblMunNombreParcela->clear();
    if (prompter && !e.provincia.isEmpty()) {
        Funciones::CompruebaCodigo(this, txtParCodPrv, datos_, *prompter);
        // The municipality is checked after the province and not without one.
        if (!e.municipio.isEmpty()) Funciones::CompruebaCodigo(this, txtParCodMun, datos_, *prompter);
    }
    txtParPoligo->setValue(e.poligono);
    txtParParce->setValue(e.parcela);
    txtParRecinto->setValue(e.recinto);
    cboParSecReg->setCurrentIndex(e.secReg);
    txtParSupCat->setValue(e.supCat);
    txtParLibreCat->setValue(e.libreCat);
    txtParSupSem->setValue(e.supSem);
    cboParSemilla->setCurrentIndex(e.semilla);
    // Runs after the seed index is set, since it takes the index away again when the crop is not a
    // cereal or oilseed.
    habilitaSemilla();
    chkParPascom->setChecked(e.pastosComun);
    chkPAGAPARCE->setChecked(e.aparce);
    chkMedidasPDR->setChecked(e.medidasPdr);
    chkPCAAleSig->setChecked(e.pcaAleSig);
    txtPCACAP->setValue(qlonglong(e.pcaCap));
    txtPCAAutoev->setValue(qlonglong(e.pcaAutoev));
    // The declared figure is derived from the two coefficients and is not a stored value, so it
    // has to be refreshed wherever either of them is written.
    txtCAPDeclarado->setValue(CapDeclaradoDOS(e.pcaCap, e.pcaAutoev));
    txtPCACAP->setEnabled(e.pcaAleSig);
    // Self-assessment is open with the allegation box checked, or without it on a pasture use. The
    // use is the one kept in usoSigpac_, not the one in e.
    txtPCAAutoev->setEnabled(e.pcaAleSig || Solicitantes::EsUsoPastos(usoSigpac_));
    txtParTipCam->setText(e.tipCam);
    txtCuaASR->setText(e.cuadroAsr);
    txtPCANumCas->setValue(e.pcaNumCas);
    // The four arrays run in parallel: position i must mean the same tree in each. Index 0 pairs
    // pcaArboles.alm with txtPCANumAlm and arboles.alm with txtParNumAlm; reordering one array
    // alone would put counts in the wrong fields.
    const int sig[] = {e.pcaArboles.alm, e.pcaArboles.pis, e.pcaArboles.alg, e.pcaArboles.ave, e.pcaArboles.nog};
    const int dec[] = {e.arboles.alm, e.arboles.pis, e.arboles.alg, e.arboles.ave, e.arboles.nog};
    IntegerField* fs[] = {txtPCANumAlm, txtPCANumPis, txtPCANumAlg, txtPCANumAve, txtPCANumNog};
    IntegerField* fd[] = {txtParNumAlm, txtParNumPis, txtParNumAlg, txtParNumAve, txtParNumNog};
    for (int i = 0; i < 5; ++i) {
        fs[i]->setValue(sig[i]);
        fd[i]->setValue(dec[i]);
    }
    chkParMedAmb->setChecked(e.medAmb);
    txtParMed1->setText(e.medida1);
    txtParMed2->setText(e.medida2);
    txtParZMZD->setText(e.zmzd);
    txtAyu2078->setText(e.ayu2078);
    // The box's rule as a click would run it; the row's holder and area are shown as they are.
    LineaEditor agro = e;
    const CamposAgroambientalesDOS campos = CasillaAgroambientalDOS(agro);
    cboPacNifSub->clear();
    Error et;
    const QStringList titulares = TitularesSubrogacion(datos_, LetCifNif, LetSolicitud, et);
    // The blank first entry lets the clerk choose no holder. With no holders at all the list stays
    // empty and the search below gives -1, which is no selection.
    if (!titulares.isEmpty()) cboPacNifSub->addItems(QStringList{QString()} + titulares);
    // A stored holder that is not in the list also gives -1, so the box shows nothing instead of a
    // wrong name.
    cboPacNifSub->setCurrentIndex(cboPacNifSub->findText(e.nifSub));
    txtPACSUPSUB->setValue(e.supSub);
    cboAnchura->setCurrentIndex(agro.anchura);
    cboPODA->setCurrentIndex(e.poda);
    cboEliminacion->setCurrentIndex(agro.eliminacion);
    cboImplantacion->setCurrentIndex(agro.implantacion);
    aplicaAgroambiental(campos);
    // Another copy: only the enabled flags are used, and whatever the rule changes in the line
    // itself is not shown.
    LineaEditor h = e;
    const CamposHabilitados hab = HabilitaCamposDOS(h);
    chkParPascom->setEnabled(hab.pastosComun);
    chkPAGAPARCE->setEnabled(hab.aparceria);
    vsCascara->setEnabled(hab.cascara);
    cargando_ = antes;
}

// Takes a snapshot of the controls, so a caller that writes to a control afterwards has to call it
// again to see the new value. Codes are trimmed, text that is not a number reads as 0, and a list
// without selection reads as -1.
LineaEditor frmDeclaracionSuperficiesDOS::LeeEditor() const
{
    LineaEditor e;
    e.impreso = txtParNumImp->text().toInt();
    e.numero = txtParNumPa->text().toInt();
    e.linea = txtParNumPac->text().toInt();
    e.supParcela = txtParSupPA->value();
    e.libreParcela = txtParLibreAgr->value();
    e.codPrd = txtParCodPrd->text().trimmed();
    e.codVar = txtParCodVar->text().trimmed();
    e.linAyu = txtParLinAyu->text().trimmed();
    e.provincia = txtParCodPrv->text().trimmed();
    e.municipio = txtParCodMun->text().trimmed();
    e.poligono = int(txtParPoligo->value());
    e.parcela = txtParParce->value();
    e.recinto = int(txtParRecinto->value());
    // The land use has no input field; it is the one left by the last SIGPAC look-up, or empty if
    // there was none.
    e.codUso = usoSigpac_;
    e.supCat = txtParSupCat->value();
    e.libreCat = txtParLibreCat->value();
    e.supSem = txtParSupSem->value();
    e.secReg = cboParSecReg->currentIndex();
    // Index and text are both kept for this list and others below, so a rule can go by either
    // without reaching for the control.
    e.secRegTexto = cboParSecReg->currentText();
    e.semilla = cboParSemilla->currentIndex();
    e.semillaTexto = cboParSemilla->currentText();
    e.medAmb = chkParMedAmb->isChecked();
    e.medida1 = txtParMed1->text().trimmed();
    e.medida2 = txtParMed2->text().trimmed();
    e.zmzd = txtParZMZD->text().trimmed();
    e.ayu2078 = txtAyu2078->text().trimmed();
    e.implantacion = cboImplantacion->currentIndex();
    e.implantacionTexto = cboImplantacion->currentText();
    e.eliminacion = cboEliminacion->currentIndex();
    e.eliminacionTexto = cboEliminacion->currentText();
    e.anchura = cboAnchura->currentIndex();
    e.anchuraTexto = cboAnchura->currentText();
    e.poda = cboPODA->currentIndex();
    e.tipCam = txtParTipCam->text().trimmed();
    e.pastosComun = chkParPascom->isChecked();
    e.aparce = chkPAGAPARCE->isChecked();
    e.medidasPdr = chkMedidasPDR->isChecked();
    e.cuadroAsr = txtCuaASR->text().trimmed();
    e.arboles = {int(txtParNumAlm->value()), int(txtParNumPis->value()), int(txtParNumAlg->value()),
                 int(txtParNumAve->value()), int(txtParNumNog->value())};
    e.nifSub = cboPacNifSub->currentText();
    e.supSub = txtPACSUPSUB->value();
    e.pcaCap = double(txtPCACAP->value());
    e.pcaAutoev = double(txtPCAAutoev->value());
    e.pcaAleSig = chkPCAAleSig->isChecked();
    e.pcaArboles = {int(txtPCANumAlm->value()), int(txtPCANumPis->value()), int(txtPCANumAlg->value()),
                    int(txtPCANumAve->value()), int(txtPCANumNog->value())};
    e.pcaNumCas = int(txtPCANumCas->value());
    // Collects the dynamic property "Tag" of the window's descendants, keyed by object name. A
    // widget without the property returns an invalid QVariant and is left out, while an empty tag
    // is kept.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (const QVariant tag = w->property("Tag"); tag.isValid()) e.etiquetas.insert(w->objectName(), tag.toString());
    }
    return e;
}

// Shows the current row, or an empty editor when filaActual_ points outside the list, as it does
// with no rows. The insert, completion and plot-change flags are dropped afterwards, so a
// half-made entry leaves no state behind for the row now on screen.
void frmDeclaracionSuperficiesDOS::muestraLinea()
{
    if (filaActual_ >= 0 && filaActual_ < lista_.filas.size()) {
        // Set before ponEditor, which shows orden_ in its own field.
        orden_ = Values::asInteger(lista_.filas[filaActual_].value(ColDOS::NumOrd));
        ponEditor(EditorDesdeFila(lista_.filas[filaActual_]));
    } else {
        limpiaLinea();
    }
    estado_.insertando = false;
    completando_ = false;
    recintoCambiado_ = false;
    estadoBotones(2);
    estadoBotones(0);
}

void frmDeclaracionSuperficiesDOS::limpiaLinea()
{
    orden_ = 0;
    // Cleared before ponEditor, which consults the use to decide whether self-assessment takes
    // input; the use of the plot before must not decide it for an empty line.
    usoSigpac_.clear();
    ponEditor(LineaEditor{});
    lblPrdNombre->clear();
    lblVarNombre->clear();
    lblPrvNombreParcela->clear();
    lblMunNombreParcela->clear();
}

// Looks up the plot now in the fields, shows its SIGPAC data in the labels and, where
// TomaValoresSigpac says so, takes its values into the line. Does nothing while loading or without
// a SIGPAC source.
void frmDeclaracionSuperficiesDOS::cargaJgrCDROM()
{
    if (cargando_ || !SetoSIGPAC) return;
    for (QLabel* l : cdrom) {
        l->clear();
        l->setStyleSheet(QString());
    }
    // Labels, use and coefficient are reset before the query, so a plot that is not found leaves
    // an empty use and a coefficient of 0 instead of those of the plot before.
    usoSigpac_.clear();
    capSigpac_ = 0;
    LineaEditor e = LeeEditor();
    Error err;
    Funciones::RecintoSigpac r;
    if (!Funciones::LeeRecintoSigpac(*SetoSIGPAC, e.provincia, e.municipio, e.poligono, e.parcela, e.recinto, r, err) ||
        r.supTot == 0) {
        // A plot that is missing or has no area ends here in silence; only a real error is
        // reported.
        if (err)
            prompter->reportError(
                err.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("CargaJgrCDROM")));
        return;
    }
    usoSigpac_ = r.codUso;
    capSigpac_ = r.cap;
    // The key must be one that cdrom holds, because the label found is used straight away.
    const auto pon = [&](const char* clave, const QString& texto) {
        QLabel* l = cdrom.value(QLatin1String(clave));
        l->setText(texto);
        l->setStyleSheet(QStringLiteral("color: #00007f; font-weight: bold;"));
    };
    // The locale is fixed so that figures look the same on every machine: 12.5 is shown as 12,50.
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    pon("Superficie", es.toString(r.supTot, 'f', 2));
    pon("Uso", r.codUso);
    pon("NombreUso", Solicitantes::NombreUsoSigpac(datos_, r.codUso));
    // This figure and the next three are left out when they are 0, and their labels keep the blank
    // they were given above.
    if (r.coeReg != 0) pon("CoeReg", es.toString(r.coeReg));
    if (r.supEle != 0) pon("SupEle", es.toString(r.supEle, 'f', 2));
    if (r.cap != 0) pon("CAP", QString::number(r.cap));
    if (r.autoev != 0) pon("Autoev", QString::number(r.autoev));
    txtPCAAutoev->setEnabled(chkPCAAleSig->isChecked() || Solicitantes::EsUsoPastos(r.codUso));
    // The values are written back only when the rule reports that it took them; otherwise what the
    // clerk declared stays.
    if (TomaValoresSigpac(e, r)) {
        const bool antes = cargando_;
        // These values come from the program, so the checks and click rules must not treat them as
        // the clerk's typing.
        cargando_ = true;
        txtParSupCat->setValue(e.supCat);
        txtPCACAP->setValue(qlonglong(e.pcaCap));
        txtPCAAutoev->setValue(qlonglong(e.pcaAutoev));
        txtCAPDeclarado->setValue(CapDeclaradoDOS(e.pcaCap, e.pcaAutoev));
        txtPCANumCas->setValue(e.pcaNumCas);
        // The counts of the plot go to both sets of fields, so the declared trees start equal to
        // those of SIGPAC and the clerk corrects from there.
        const int v[] = {e.arboles.alm, e.arboles.pis, e.arboles.alg, e.arboles.ave, e.arboles.nog};
        IntegerField* fs[] = {txtPCANumAlm, txtPCANumPis, txtPCANumAlg, txtPCANumAve, txtPCANumNog};
        IntegerField* fd[] = {txtParNumAlm, txtParNumPis, txtParNumAlg, txtParNumAve, txtParNumNog};
        for (int i = 0; i < 5; ++i) {
            fs[i]->setValue(v[i]);
            fd[i]->setValue(v[i]);
        }
        cargando_ = antes;
    }
}

// Checks one field and carries out what follows from its new value. False means refused: the clerk
// has been told or the focus has been sent back to the field, and callers must not move on. A
// field without a branch here is accepted.
bool frmDeclaracionSuperficiesDOS::valida(QWidget* campo)
{
    if (cargando_) return true;
    const auto rechaza = [&](const QString& texto) {
        prompter->message(texto, Icon::Critical);
        campo->setFocus();
        return false;
    };
    if (campo == txtParCodPrd) {
        const QString prd = txtParCodPrd->text().trimmed();
        // An empty crop passes the check: the line then has no form or ASR list.
        if (prd.isEmpty()) {
            lblPrdNombre->clear();
        } else {
            Error e;
            // Codes are compared with three digits, so "7" is looked up as "007"; a longer text is
            // not cut and simply fails to be found.
            const CultivoDOS c = LeeCultivoDOS(datos_, prd.rightJustified(3, QLatin1Char('0')), e);
            if (!c.existe) {
                QApplication::beep();
                return rechaza(QStringLiteral("Código inexistente"));
            }
            // Written back before the next check and before LeeEditor, both of which read the code
            // from the field and need the padded form.
            txtParCodPrd->setText(prd.rightJustified(3, QLatin1Char('0')));
            if (const QString m = CompruebaCultivoDOS(txtParCodPrd->text(), complementaria_); !m.isEmpty())
                return rechaza(m);
            lblPrdNombre->setText(c.nombre);
        }
        // Only a crop with a choice of varieties asks for one; any other takes its only variety and the aid lines
        // come next.
        LineaEditor e = LeeEditor();
        VariedadLinea v;
        if (Error ev = VariedadDelCultivoDOS(datos_, e, v)) prompter->reportError(ev);
        // With no choice to make, the variety the rule put in e goes to the field before
        // calculaImpreso, which reads the controls afresh.
        if (!v.aElegir) {
            txtParCodVar->setText(e.codVar);
            lblVarNombre->setText(v.nombre);
        }
        calculaImpreso();
        habilitaCampos();
        txtParCodVar->setEnabled(v.aElegir);
        // Moving the focus here also tells the Enter handling in eventFilter that the step to the
        // next field is already done.
        if (!v.aElegir) txtParLinAyu->setFocus();
        habilitaSemilla();
    } else if (campo == txtParCodVar) {
        // "..." stands for a crop without varieties: there is no code to check.
        if (txtParCodVar->text().trimmed() == QLatin1String("..."))
            lblVarNombre->clear();
        else if (!Funciones::CompruebaCodigo(this, txtParCodVar, datos_, *prompter)) {
            campo->setFocus();
            return false;
        }
        habilitaCampos();
    } else if (campo == cboParSecReg) {
        // On an unchanged line the value is left as it was stored, without correction.
        if (!estado_.cambiada) return true;
        const SecRegCorregido s = CorrigeSecRegDOS(txtParCodPrd->text(), cboParSecReg->currentIndex());
        // This is a correction, not a refusal: the clerk sees the message, the list takes the
        // corrected index, and the field counts as accepted.
        if (!s.error.isEmpty()) {
            prompter->message(s.error, Icon::Critical);
            cboParSecReg->setCurrentIndex(s.secReg);
        }
        calculaImpreso();
    } else if (campo == txtParLinAyu || campo == txtParMed1) {
        // The comparison is exact, so an empty field or a lower-case letter is refused as well.
        if (complementaria_ && campo == txtParLinAyu && txtParLinAyu->text().trimmed() != QLatin1String("V") &&
            txtParLinAyu->text().trimmed() != QLatin1String("R"))
            return rechaza(QStringLiteral(
                "Para solicitudes complementarias de remolacha sólo se puede pedir línea de ayuda V ó R"));
        // Both measures are checked as one string of codes without blanks: "A1 " and "B2" become
        // "A1B2".
        QString codigos = txtParMed1->text() + txtParMed2->text();
        codigos.remove(QLatin1Char(' '));
        // Without any measure there is nothing to compare with the crop, and the form number is
        // still recalculated below.
        if (campo == txtParMed1 && !codigos.isEmpty() &&
            !MedidasCompatiblesCultivo(datos_, txtParCodPrd->text().trimmed(), txtParCodVar->text().trimmed(), codigos,
                                       *prompter)) {
            campo->setFocus();
            return false;
        }
        calculaImpreso();
    } else if (campo == txtParSupPA) {
        LineaEditor e = LeeEditor();
        // A new line that is not completing an earlier one has the whole parcel free. Otherwise
        // the free area is worked out from the list, with the row being edited, or -1 for a line
        // that is not in the list yet.
        const double libre = estado_.insertando && !completando_
                                 ? e.supParcela
                                 : LibreParcelaLineas(lista_.lineas, estado_.insertando ? -1 : filaActual_, e);
        txtParLibreAgr->setValue(libre);
        const QString m = CompruebaSupParcelaDOS(e.supParcela, libre, e.supSem);
        if (!m.isEmpty()) return rechaza(m);
    } else if (campo == txtPACSUPSUB) {
        const QString m = CompruebaSupSubrogadaDOS(txtPACSUPSUB->value(), txtParSupPA->value());
        if (!m.isEmpty()) return rechaza(m);
    } else if ((campo == txtParCodPrv || campo == txtParCodMun) &&
               !Funciones::CompruebaCodigo(this, static_cast<QLineEdit*>(campo), datos_, *prompter)) {
        // A refused code stops here. An accepted province or municipality makes this condition
        // false, so control goes on to the next branch, which treats it as part of the plot
        // reference.
        campo->setFocus();
        return false;
    } else if (campo == txtParCodPrv || campo == txtParCodMun || campo == txtParPoligo || campo == txtParParce ||
               campo == txtParRecinto) {
        // The look-up runs only after a real change of reference. Merely passing through the
        // fields would otherwise overwrite the clerk's figures with those of SIGPAC.
        if (recintoCambiado_) {
            cargaJgrCDROM();
            recintoCambiado_ = false;
        }
        // Read after the look-up, which may just have changed the plot's values.
        LineaEditor e = LeeEditor();
        txtParLibreCat->setValue(LibreRecintoLineas(lista_.lineas, -1, e));
        // Without an allegation the coefficient is the one from SIGPAC and is closed to input;
        // clicAlegacion opens it again.
        if (campo == txtParRecinto && !chkPCAAleSig->isChecked() && SetoSIGPAC) {
            txtPCACAP->setValue(qlonglong(capSigpac_));
            txtPCACAP->setEnabled(false);
        }
    }
    return true;
}

// Works out the form number from the controls as they stand, so callers put their new values in
// first. On an error the message is shown and the earlier numbers stay.
void frmDeclaracionSuperficiesDOS::calculaImpreso()
{
    Error e;
    const ImpresoLinea i =
        CalculaImpresoDOS(datos_, LeeEditor(), complementaria_, modificacion_, LetCifNif, LetSolicitud, e);
    if (e) {
        prompter->reportError(e);
        return;
    }
    // An empty result clears the field instead of showing 0.
    txtParNumImp->setText(i.vacio ? QString() : QString::number(i.impreso));
    txtCuaASR->setText(i.cuadroAsr);
    // A number of 0 means the calculation gave none, and the one already in the field is kept.
    if (i.numero) txtParNumPa->setText(QString::number(i.numero));
}

void frmDeclaracionSuperficiesDOS::habilitaCampos()
{
    LineaEditor e = LeeEditor();
    const CamposHabilitados h = HabilitaCamposDOS(e);
    chkPAGAPARCE->setEnabled(h.aparceria);
    chkParPascom->setEnabled(h.pastosComun);
    vsCascara->setEnabled(h.cascara);
}

// Opens the seed list for cereals and oilseeds and clears its choice for any other crop, so that a
// seed chosen for the earlier crop is not declared with the new one. An empty crop is not looked
// up.
void frmDeclaracionSuperficiesDOS::habilitaSemilla()
{
    const QString prd = txtParCodPrd->text().trimmed();
    Error e;
    const bool semilla = !prd.isEmpty() && Solicitudes::EsCerealOleaginosa(datos_, prd, e);
    if (e && prompter) prompter->reportError(e);
    cboParSemilla->setEnabled(semilla);
    if (!semilla) cboParSemilla->setCurrentIndex(-1);
}

// Fills a field from the last line kept in copia_. The rule may return values for several
// controls, keyed by object name; a name with no matching control is passed over, because the
// failed search makes each cast fail.
void frmDeclaracionSuperficiesDOS::repite(QWidget* campo)
{
    const QHash<QString, QVariant> v = RepiteUltimaLinea(campo->objectName(), copia_);
    // Kept from before the copy, so that the end of the method can tell whether the box really
    // changed.
    const bool medAmbAntes = chkParMedAmb->isChecked();
    for (auto it = v.begin(); it != v.end(); ++it) {
        QWidget* w = findChild<QWidget*>(it.key());
        // The numeric fields are tried before the plain line edit, so they get a number through
        // setValue and not a text.
        if (auto* d = qobject_cast<DecimalField*>(w))
            d->setValue(Values::asNumber(it.value()));
        else if (auto* n = qobject_cast<IntegerField*>(w))
            n->setValue(Values::asInteger(it.value()));
        else if (auto* l = qobject_cast<QLineEdit*>(w))
            l->setText(Values::asText(it.value()));
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A stored text is looked up among the entries and gives no selection if absent;
            // anything else is taken as an index.
            if (it.value().typeId() == QMetaType::QString)
                c->setCurrentIndex(c->findText(it.value().toString()));
            else
                c->setCurrentIndex(it.value().toInt());
        } else if (auto* k = qobject_cast<QCheckBox*>(w))
            k->setChecked(it.value().toBool());
    }
    // With nothing to copy, the line is not marked as changed.
    if (!v.isEmpty()) {
        if (campo == txtParRecinto || campo == txtParPoligo || campo == txtParParce || campo == txtParCodPrv ||
            campo == txtParCodMun)
            recintoCambiado_ = true;
        marcaCambio();
        if (campo == txtParMed1) aplicaSubrogacion();
        // A box whose state the copy changed runs its click rule as a click would.
        if (campo == chkParMedAmb && chkParMedAmb->isChecked() != medAmbAntes) clicAgroambiental();
    }
}

// Lets the clerk pick a plot of the parcel in the fields. eligeRecinto, when set, answers in place
// of the window; 0 means that nothing was chosen.
void frmDeclaracionSuperficiesDOS::abreRecintos()
{
    // The municipality is searched by both codes joined: "28" and "079" give "28079".
    const QString codMun = txtParCodPrv->text().trimmed() + txtParCodMun->text().trimmed();
    int elegido = 0;
    if (eligeRecinto) {
        elegido = eligeRecinto(codMun, int(txtParPoligo->value()), txtParParce->value());
    } else {
        frmRecintosSigPac v(SetoSIGPAC, datos_, this);
        v.Carga(codMun, int(txtParPoligo->value()), txtParParce->value());
        v.exec();
        elegido = v.RecintoSeleccionado();
    }
    if (elegido != 0) {
        txtParRecinto->setValue(elegido);
        // Set before valida, which skips the SIGPAC look-up without it. The cadastral area is
        // emptied for the same reason: the area of the plot before must not remain if the look-up
        // brings none.
        recintoCambiado_ = true;
        txtParSupCat->setValue(0);
        marcaCambio();
        valida(txtParRecinto);
    } else {
        estadoBotones(2);
        estadoBotones(0);
    }
    txtParRecinto->setFocus();
}

// Gives the dialogs set from outside if there are any. Otherwise a new object is made at each
// call, so that it carries the current applicant and application; this destroys the one before, so
// the reference should be used at once and not kept.
DialogosLineaDOS& frmDeclaracionSuperficiesDOS::dialogosLinea()
{
    if (dialogos) return *dialogos;
    dialogosPropios_ = std::make_unique<DialogosLineaPropios>(datos_, *prompter, this, LetCifNif, LetSolicitud);
    return *dialogosPropios_;
}

// Opens the look-up list of a code field. False means that the field has no list; true means that
// the key was dealt with, even if the search did not open or the clerk chose nothing.
bool frmDeclaracionSuperficiesDOS::abreBusqueda(QLineEdit* campo)
{
    const std::optional<BusquedaCampo> b = BusquedaCampoDOS(campo->objectName(), LeeEditor());
    if (!b) return false;
    // Some lists depend on another field. That code must be valid first, or the list would be
    // filtered by a wrong value; the focus then goes to the field to be put right.
    if (!b->previo.isEmpty()) {
        auto* previo = findChild<QLineEdit*>(b->previo);
        if (!Funciones::CompruebaCodigo(this, previo, datos_, *prompter)) {
            previo->setFocus();
            return true;
        }
    }
    if (!b->parametro.isEmpty()) datos_.ParamQuery(b->parametro, b->valor);
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = prompter;
    w->sTabla = b->lista;
    QPointer<QWidget>* destinos[] = {&w->oControl1, &w->oControl2, &w->oControl3, &w->oControl4};
    // All four targets are written, with null for those not in use, so none remains from an
    // earlier search.
    for (int i = 0; i < 4; ++i) {
        const QString nombre = b->controles.value(i);
        *destinos[i] = nombre.isEmpty() ? nullptr : findChild<QWidget*>(nombre);
    }
    // The province is remembered too, because choosing from the list may fill more than the field
    // that opened it.
    const QString antes = campo->text(), provinciaAntes = txtParCodPrv->text();
    if (muestraBusqueda)
        muestraBusqueda(*w);
    else
        w->exec();
    // The list gives the INE code and the field holds the cadastral one. An unchanged text is left
    // alone, since it is already cadastral and a second conversion would spoil it.
    if (b->municipioIne && campo->text() != antes && !campo->text().isEmpty()) {
        Error e;
        const QString catastral = Solicitantes::CatastralDeINE(datos_, txtParCodPrv->text(), campo->text(), e);
        if (e)
            prompter->reportError(e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"),
                                       QStringLiteral("txtParCodMun_KeyDown")));
        campo->setText(catastral);
    }
    // A value the list put in is a change as a typed one is.
    if (campo->text() != antes || txtParCodPrv->text() != provinciaAntes) {
        if (campo == txtParCodPrv || campo == txtParCodMun) recintoCambiado_ = true;
        if (campo->text() != antes) cambiaCodigo(campo);
        marcaCambio();
    }
    // The focus returns before the check, not after it: valida may send it on to the aid lines or
    // to a refused field, and that has to stand.
    campo->setFocus();
    valida(campo);
    return true;
}

// Returns true when the dialog was left with Esc, which eventFilter uses to hold the focus. An
// error is reported and counts as not escaped.
bool frmDeclaracionSuperficiesDOS::abreLineasAyuda()
{
    Error e;
    bool mostrado = false, escape = false;
    const std::optional<QString> r = AbreLineasAyudaDOS(datos_, dialogosLinea(), LeeEditor(), lblPrdNombre->text(),
                                                        complementaria_, mostrado, e, &escape);
    if (e) {
        prompter->reportError(
            e.at(QStringLiteral("Formulario frmDeclaracionSuperficiesDOS"), QStringLiteral("AbreLineasAyuda")));
        return false;
    }
    if (mostrado) txtParLinAyu->setFocus();
    if (r) {
        marcaCambio();
        // The new lines must be in the field before cambiaLineasAyuda, which reads them from
        // there.
        txtParLinAyu->setText(*r);
        cambiaLineasAyuda();
    }
    return escape;
}

// Carries out what a changed crop or variety means for the fields that depend on it: a new crop
// resets variety and aid lines as its rule says, a new variety the aid lines. Any other field has
// no dependants here.
void frmDeclaracionSuperficiesDOS::cambiaCodigo(QLineEdit* campo)
{
    LineaEditor e = LeeEditor();
    if (campo == txtParCodPrd) {
        CambiaCultivoDOS(e);
        txtParCodVar->setText(e.codVar);
        lblVarNombre->clear();
    } else if (campo == txtParCodVar) {
        CambiaVariedadDOS(e);
    } else {
        return;
    }
    txtParLinAyu->setText(e.linAyu);
    cambiaLineasAyuda();
}

// Applies the aid lines now in the field to the common-pasture box and the pruning list, both
// their value and whether they take input.
void frmDeclaracionSuperficiesDOS::cambiaLineasAyuda()
{
    LineaEditor e = LeeEditor();
    const LineasAyudaHabilitan h = CambiaLineasAyudaDOS(e);
    chkParPascom->setEnabled(h.pastosComun);
    chkParPascom->setChecked(e.pastosComun);
    cboPODA->setEnabled(h.poda);
    cboPODA->setCurrentIndex(e.poda);
}

void frmDeclaracionSuperficiesDOS::abreTipoCambio()
{
    const std::optional<QString> r = AbreTipoCambioDOS(dialogosLinea(), LeeEditor());
    txtParTipCam->setFocus();
    // No answer means that the line stays untouched and is not marked as changed.
    if (!r) return;
    marcaCambio();
    txtParTipCam->setText(*r);
}

// Runs the agri-environmental dialog and takes over its measures. False means that valida refused
// them for this crop; a dialog that changed nothing returns true.
bool frmDeclaracionSuperficiesDOS::abreAgroambiental(bool porTecla)
{
    const LineaEditor e = LeeEditor();
    Error err;
    const CultivoDOS cultivo = LeeCultivoDOS(datos_, e.codPrd, err);
    const AgroambientalDOS a = AbreAgroambientalDOS(dialogosLinea(), e, cultivo.nombre, porTecla);
    // Written even when the measures did not change, unlike the fields below.
    txtAyu2078->setText(a.ayu2078);
    if (!a.cambiada) return true;
    marcaCambio();
    txtParMed1->setText(a.medida1);
    txtParMed2->setText(a.medida2);
    txtParZMZD->setText(a.zona);
    // Reads the measures back from the controls, so it comes after they are written.
    aplicaSubrogacion();
    return valida(txtParMed1);
}

// Holder and area of a subrogation take input only when the measures call for one; otherwise both
// are emptied, so that no hidden value is saved with the line.
void frmDeclaracionSuperficiesDOS::aplicaSubrogacion()
{
    LineaEditor s = LeeEditor();
    const bool subroga = SubrogacionDOS(s);
    cboPacNifSub->setEnabled(subroga);
    txtPACSUPSUB->setEnabled(subroga);
    if (!subroga) {
        cboPacNifSub->setCurrentIndex(-1);
        txtPACSUPSUB->setValue(0);
    }
}

void frmDeclaracionSuperficiesDOS::clicAgroambiental()
{
    if (cargando_) return;
    if (chkParMedAmb->isChecked()) {
        // Some provinces are refused. The box is then cleared and the rest of the method runs as
        // for an unchecked box.
        const QString rechazo = RechazoAgroambientalDOS(txtParCodPrv->text());
        if (!rechazo.isEmpty()) {
            prompter->message(rechazo, Icon::Critical);
            chkParMedAmb->setChecked(false);
        }
    }
    marcaCambio();
    // While an inserted line is being completed the dialog does not open by itself; F4, Tab or
    // Enter in the first measure still open it.
    if (chkParMedAmb->isChecked() && !(estado_.insertando && completando_)) abreAgroambiental(false);
    // Read after the dialog, which may have written new measures to the controls.
    LineaEditor e = LeeEditor();
    const CamposAgroambientalesDOS c = CasillaAgroambientalDOS(e);
    txtParMed1->setText(e.medida1);
    txtParMed2->setText(e.medida2);
    txtParZMZD->setText(e.zmzd);
    txtAyu2078->setText(e.ayu2078);
    // The holder is only ever cleared here; one that the rule leaves in place keeps its selection
    // in the list.
    if (e.nifSub.isEmpty()) cboPacNifSub->setCurrentIndex(-1);
    txtPACSUPSUB->setValue(e.supSub);
    cboAnchura->setCurrentIndex(e.anchura);
    cboImplantacion->setCurrentIndex(e.implantacion);
    cboEliminacion->setCurrentIndex(e.eliminacion);
    aplicaAgroambiental(c);
    // With the box off, the check finds the measures as the rule left them and recalculates the
    // form number, which may have depended on them.
    if (!e.medAmb) valida(txtParMed1);
}

// Switches the agri-environmental controls as the rule decided. Width, implantation and
// elimination are optional: without a value the control keeps its present state, which is not the
// same as being disabled.
void frmDeclaracionSuperficiesDOS::aplicaAgroambiental(const CamposAgroambientalesDOS& c)
{
    for (QWidget* w :
         {static_cast<QWidget*>(txtParMed1), static_cast<QWidget*>(txtParMed2), static_cast<QWidget*>(txtParZMZD),
          static_cast<QWidget*>(txtAyu2078), FieldFactory::etiquetaDe(txtAyu2078)})
        if (w) w->setEnabled(c.medidas);
    cboPacNifSub->setEnabled(c.subrogacion);
    txtPACSUPSUB->setEnabled(c.subrogacion);
    if (c.anchura) cboAnchura->setEnabled(*c.anchura);
    if (c.implantacion) cboImplantacion->setEnabled(*c.implantacion);
    if (c.eliminacion) cboEliminacion->setEnabled(*c.eliminacion);
}

// Runs when the allegation box changes. The rule decides the coefficients and which of them take
// input; without a SIGPAC source it gets no coefficient at all, which differs from a coefficient
// of 0.
void frmDeclaracionSuperficiesDOS::clicAlegacion()
{
    if (cargando_) return;
    LineaEditor e = LeeEditor();
    const CoeficientesDOS c =
        ClicAlegacionDOS(e, SetoSIGPAC ? std::optional<double>(capSigpac_) : std::nullopt, usoSigpac_);
    txtPCACAP->setValue(qlonglong(e.pcaCap));
    txtPCACAP->setEnabled(c.cap);
    txtPCAAutoev->setValue(qlonglong(e.pcaAutoev));
    txtPCAAutoev->setEnabled(c.autoev);
    txtCAPDeclarado->setValue(CapDeclaradoDOS(e.pcaCap, e.pcaAutoev));
}

void frmDeclaracionSuperficiesDOS::ayudaFoco(QWidget* antes, QWidget* ahora)
{
    // Only the pointers of this window's own controls are followed: the others may be gone by now.
    const auto nombre = [this](QWidget* w) -> QString {
        if (!w) return {};
        // In the grid it is the inner view that gets the focus, so it is translated to the name of
        // the grid, by which the help is known.
        if (w == jgrPARDOS->view()) return jgrPARDOS->objectName();
        for (QGroupBox* marco : {vsParcela, vsCascara, vsAgroamb})
            for (QWidget* c : marco->findChildren<QWidget*>())
                if (c == w) return c->objectName();
        return {};
    };
    const QString salida = nombre(antes), entrada = nombre(ahora);
    // The old help is cleared before the new one is set. A control without help of its own leaves
    // the message as it stands, unless the field just left asks for it to be cleared.
    if (!salida.isEmpty() && BorraAyudaAlSalirDOS(salida)) lblMensajes->clear();
    if (const std::optional<QString> t = LineaAyudaDOS(entrada)) lblMensajes->setText(*t);
}

// Handles keys and focus changes for the watched controls. Returning true swallows the event;
// returning false lets Qt go on, which for Tab means the usual move to the next field.
bool frmDeclaracionSuperficiesDOS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == jgrPARDOS->view()) {
            if (k->key() == Qt::Key_Insert) {
                insertarNuevo();
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                borrar();
                return true;
            }
            // Other keys in the grid go straight to it, and none of the field handling below
            // applies.
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        // F4 opens the field's dialog; Tab and Enter open it on their way to the next field. The aid-line dialog
        // left with Esc keeps the focus in its field, and the next Tab or Enter goes on without it.
        const bool f4 = Funciones::EsTeclaBusqueda(event);
        const bool sigue = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // The first measure has a dialog only while the agri-environmental box is checked.
        const bool conDialogo =
            w == txtParLinAyu || w == txtParTipCam || (w == txtParMed1 && chkParMedAmb->isChecked());
        const bool tras = w == txtParLinAyu && ayudaDejada_ && sigue;
        // Dropped at any key in a field, so the pass without a dialog holds just for the key right
        // after the Esc.
        ayudaDejada_ = false;
        if ((f4 || sigue) && conDialogo && !tras) {
            if (w == txtParLinAyu) {
                if (abreLineasAyuda() && !f4) {
                    ayudaDejada_ = true;
                    return true;
                }
            } else if (w == txtParTipCam) {
                abreTipoCambio();
            } else if (!abreAgroambiental(true)) {
                return true;  // refused, with its message: the focus stays
            }
            if (f4) return true;
            // Tab is left to Qt, and the check follows when the field loses the focus. Enter
            // carries on to the block below, which checks and moves by itself.
            if (k->key() == Qt::Key_Tab) return false;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves on when pressed; its release, which then reaches the next field (or the field whose
            // message box it closed), does nothing. A validation that sent the focus elsewhere has moved on already.
            // The window's own focus is asked: after a dialog the window may not be active again yet.
            if (valida(w) && focusWidget() == w) focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F9) {
            repite(w);
            return true;
        }
        if (Funciones::EsTeclaBusqueda(event) && w == txtParRecinto) {
            abreRecintos();
            return true;
        }
        if (Funciones::EsTeclaBusqueda(event) &&
            (w == txtParCodPrv || w == txtParCodMun || w == txtParCodPrd || w == txtParCodVar)) {
            abreBusqueda(static_cast<QLineEdit*>(w));
            return true;
        }
        // In the exchange-type field Esc is not taken as undo and goes on to the default handling.
        if (k->key() == Qt::Key_Escape && w != txtParTipCam) {
            deshacer();
            // If the line still counts as changed after the undo, the focus stays in the editor.
            if (!estado_.cambiada) jgrPARDOS->view()->setFocus();
            return true;
        }
    }
    // A mouse click is left out so that the cursor stays where the clerk clicked.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // Whatever way the keyboard reaches a field, typing replaces its value.
        if (auto* l = qobject_cast<QLineEdit*>(watched)) l->selectAll();
    }
    // Entering the sown area refreshes both free areas first, because the proposal rests on them.
    // A line being completed keeps the free parcel area it already shows.
    if (event->type() == QEvent::FocusIn && watched == txtParSupSem && !cargando_) {
        LineaEditor e = LeeEditor();
        const int fila = estado_.insertando ? -1 : filaActual_;
        const double libreP =
            estado_.insertando && completando_ ? e.libreParcela : LibreParcelaLineas(lista_.lineas, fila, e);
        const double libreC = LibreRecintoLineas(lista_.lineas, fila, e);
        txtParLibreAgr->setValue(libreP);
        txtParLibreCat->setValue(libreC);
        // A proposal is made only for an empty area, so a figure typed earlier is not replaced; it
        // is selected so that typing overwrites it.
        if (txtParSupSem->value() == 0) {
            txtParSupSem->setValue(PropuestaSupSembrada(libreP, libreC));
            txtParSupSem->selectAll();
        }
    } else if (event->type() == QEvent::FocusOut && !cargando_ && watched != jgrPARDOS->view()) {
        // A field is checked whenever the user leaves it, by the keyboard or by a click elsewhere.
        auto* fo = static_cast<QFocusEvent*>(event);
        // Focus lost for other reasons, such as a message box, another window or a setFocus in the
        // code, is not checked; otherwise a refusal could set off a second one. The result is not
        // needed, since valida itself brings the focus back.
        if (fo->reason() == Qt::TabFocusReason || fo->reason() == Qt::BacktabFocusReason ||
            fo->reason() == Qt::MouseFocusReason)
            if (auto* w = qobject_cast<QWidget*>(watched)) valida(w);
    }
    return QDialog::eventFilter(watched, event);
}

void frmDeclaracionSuperficiesDOS::keyPressEvent(QKeyEvent* event)
{
    // An Esc that eventFilter did not consume closes through cerrar, in place of the plain reject
    // that QDialog would do.
    if (event->key() == Qt::Key_Escape) {
        cerrar();
        return;
    }
    QDialog::keyPressEvent(event);
}
