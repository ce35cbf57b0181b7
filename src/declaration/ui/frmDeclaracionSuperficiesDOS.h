#pragma once

#include <QDialog>
#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>

#include "declaration/declaracion_dos.h"
#include "declaration/lectura_declaracion.h"
#include "shell/ui/window_prompter.h"

class DataGrid;
class DecimalField;
class IntegerField;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TextField;
class cClaseDatosADO;
class cClaseDatosDAO;
class frmLookUp;

// "Declaración de superficies modo MS-DOS": the application's enclosure lines in one list and a line editor typed
// from the keyboard; every save or delete is written at once.
class frmDeclaracionSuperficiesDOS : public QDialog {
    Q_OBJECT
public:
    explicit frmDeclaracionSuperficiesDOS(cClaseDatosADO& datos, QWidget* parent = nullptr);
    ~frmDeclaracionSuperficiesDOS() override;

    // The window of the program: loaded once and hidden between uses, so that it keeps what it holds (the copy of
    // the last written line, the list's layout) from one application to the next.
    static frmDeclaracionSuperficiesDOS* Ventana(cClaseDatosADO& datos, QWidget* parent);
    // The loaded window; none before the first Ventana or after the program unloaded it.
    static frmDeclaracionSuperficiesDOS* Cargada();

    QString LetCifNif;
    QString LetNombreSolicitante;
    int LetSolicitud = 0;
    cClaseDatosDAO* SetoSIGPAC = nullptr;
    bool LetRenumerar = true;
    Prompter* prompter = nullptr;  // the window's own when none is given
    // The windows the save opens; the window's own answers when none is given.
    Declaracion::VentanasGuardar* ventanas = nullptr;
    // The enclosure look-up; by default frmRecintosSigPac. Gives the enclosure chosen, 0 for none.
    std::function<int(const QString& codMun, int poligono, qint64 parcela)> eligeRecinto;
    // The aid-line, change-type and agri-environmental dialogs of the editor; the program's windows when none is
    // given.
    Declaracion::DialogosLineaDOS* dialogos = nullptr;
    // Shows the prepared look-up window; exec() when none is given.
    std::function<void(frmLookUp&)> muestraBusqueda;

    // Sets the window up for the application (without showing it).
    bool Configura();
    // Configura, then shows it modally.
    void ConfiguraFormularioDOS();

    // The tools by identifier.
    QHash<QString, QAction*> herramientas;
    void pulsaHerramienta(const QString& id);

    // The list and its rows.
    DataGrid* jgrPARDOS = nullptr;
    const Declaracion::ListaDOS& lista() const { return lista_; }
    const QVariantList& copiaUltimaLinea() const { return copia_; }
    bool insertando() const { return estado_.insertando; }
    bool cambiada() const { return estado_.cambiada; }

    // The editor's line as the fields hold it.
    Declaracion::LineaEditor LeeEditor() const;

    QLabel* lblSolicitante = nullptr;
    QLabel* lblMensajes = nullptr;
    QLabel* stbMensaje = nullptr;
    QLabel* stbUsuario = nullptr;
    QLabel* stbSigpac = nullptr;
    QProgressBar* barTrabajando = nullptr;
    QGroupBox* vseCDROM = nullptr;
    QGroupBox* vsParcela = nullptr;
    QGroupBox* vsCascara = nullptr;
    QGroupBox* vsAgroamb = nullptr;
    QHash<QString, QLabel*> cdrom;  // the SIGPAC figures by name

    TextField *txtParNumOrd, *txtParNumImp, *txtParNumPa, *txtParNumPac, *txtCuaASR;
    DecimalField *txtParSupPA, *txtParLibreAgr, *txtParSupCat, *txtParLibreCat, *txtParSupSem, *txtPACSUPSUB;
    TextField *txtParCodPrd, *txtParCodVar, *txtParLinAyu, *txtParCodPrv, *txtParCodMun, *txtParTipCam;
    IntegerField *txtParPoligo, *txtParParce, *txtParRecinto;
    QLabel *lblPrdNombre, *lblVarNombre, *lblPrvNombreParcela, *lblMunNombreParcela;
    QComboBox *cboParSecReg, *cboParSemilla, *cboPacNifSub, *cboAnchura, *cboPODA, *cboEliminacion, *cboImplantacion;
    QCheckBox *chkParPascom, *chkPAGAPARCE, *chkMedidasPDR, *chkPCAAleSig, *chkParMedAmb;
    IntegerField *txtPCACAP, *txtPCAAutoev, *txtCAPDeclarado, *txtPCANumCas;
    IntegerField *txtPCANumAlm, *txtPCANumPis, *txtPCANumAlg, *txtPCANumAve, *txtPCANumNog;
    IntegerField *txtParNumAlm, *txtParNumPis, *txtParNumAlg, *txtParNumAve, *txtParNumNog;
    TextField *txtParMed1, *txtParMed2, *txtParZMZD, *txtAyu2078;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void construye();
    QWidget* construyeEditor();
    void cargaParcelas();
    void muestraFilas();
    void muestraLinea();
    void limpiaLinea();
    void ponEditor(const Declaracion::LineaEditor& e);
    void estadoBotones(int modo);
    void marcaCambio();
    void cargaJgrCDROM();
    void filaCambiada(int fila);
    void insertarNuevo();
    void borrar();
    void guardar();
    void deshacer();
    void cerrar();
    bool valida(QWidget* campo);
    void repite(QWidget* campo);
    void calculaImpreso();
    // HabilitaCampos: the boxes and the nut-tree frame the line's crop and form allow.
    void habilitaCampos();
    // The seed list takes input only for a cereal or oilseed crop; otherwise it is emptied.
    void habilitaSemilla();
    void abreRecintos();
    bool abreBusqueda(QLineEdit* campo);
    // True when its dialog was left with Esc.
    bool abreLineasAyuda();
    void cambiaLineasAyuda();
    void cambiaCodigo(QLineEdit* campo);
    void abreTipoCambio();
    // False when the sub-measures it gave were refused.
    bool abreAgroambiental(bool porTecla);
    void clicAgroambiental();
    // The holder and subrogated area follow the sub-measures.
    void aplicaSubrogacion();
    void clicAlegacion();
    void aplicaAgroambiental(const Declaracion::CamposAgroambientalesDOS& c);
    void ayudaFoco(QWidget* antes, QWidget* ahora);
    Declaracion::DialogosLineaDOS& dialogosLinea();

    cClaseDatosADO& datos_;
    WindowPrompter propio_;
    Declaracion::ListaDOS lista_;
    Declaracion::LecturaDeclaracion leida_;  // the parcels as the list was filled with them
    QVariantList copia_;
    Declaracion::EstadoDOS estado_;
    qint64 orden_ = 0;
    int filaActual_ = -1;
    bool cargando_ = false;
    bool algoGuardado_ = false;
    bool recintoCambiado_ = false;
    bool completando_ = false;
    bool ayudaDejada_ = false;  // the aid-line dialog opened by Tab or Enter was left with Esc
    bool modificacion_ = false;
    bool complementaria_ = false;
    QList<QWidget*> orden_campos_;
    std::unique_ptr<Declaracion::DialogosLineaDOS> dialogosPropios_;
    QString usoSigpac_;
    double capSigpac_ = 0;
};
