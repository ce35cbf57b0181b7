/*
 * Runs the window where the office ticks off the papers of one application: bank account, holders,
 * registration certificate and ZUL. The constructor pairs boxes and dates with field names in
 * casillas_ and fechas_, and showing and saving walk these two lists. Two rows stand behind the
 * controls: guardados_ as last read or saved, and fila_ as the window works on it, including what
 * frmSinParo puts there. cargaDatos() fills both and calls muestra(); guarda() lays the controls
 * over a copy of fila_ and, once that is stored, makes both rows equal again. The aplica methods
 * keep dependent controls in step with the box that rules them.
 */
#include "schemes/ui/frmControlAdmIC.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "applications/editor_cabecera.h"
#include "schemes/ui/frmSinParo.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/codigos.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/printer_choice_dialog.h"

namespace {

using namespace HerramientasComplementarias;
// The id has to match the text compared in herramientaPropia() and the keys in herramientasDatos()
// and herramientasCambios(); changed here alone, the button would neither print nor follow its on
// and off states.
constexpr Toolbar::Herramienta kImprimir{"ID_Imprimir", "&Imprimir ...", "", QStyle::SP_FileDialogDetailedView};
constexpr Toolbar::Herramienta kNotas{"ID_Notas", "Notas", "Notas sobre este solicitante",
                                      QStyle::SP_FileDialogInfoView};
// The base constructor receives the whole set; kImprimir and kNotas are the two that
// herramientaPropia() answers below.
constexpr Toolbar::Herramienta kHerramientasControl[] = {kGuardar, kImprimir, kSalir, kDeshacer,
                                                         kBorrar,  kNotas,    kAtras};

}  // namespace

frmControlAdmIC::frmControlAdmIC(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmControlAdmIC"),
                            QStringLiteral("Control Administrativo IC"), kHerramientasControl, true, parent)
{
    barra->setObjectName(QStringLiteral("tlbTraslados"));
    // A box made through this helper needs no further code to be loaded and saved, because
    // muestra() and guarda() go through casillas_. One created without it would show a state that
    // never reaches the row.
    const auto marca = [this](QWidget* padre, const char* nombre, const char* campo, const QString& titulo,
                              const QString& textoAyuda) {
        QCheckBox* c = casilla(padre, nombre, titulo);
        ayuda(c, textoAyuda);
        casillas_.append({c, QLatin1String(campo)});
        return c;
    };
    // Does for dates what marca does for boxes, with fechas_ as the list, and adds a check on
    // leaving the field.
    const auto fecha = [this](QWidget* padre, const char* nombre, const QString& campo, const QString& textoAyuda) {
        auto* f = new DateField(padre);
        f->setObjectName(QLatin1String(nombre));
        f->setMaximumWidth(110);
        ayuda(f, textoAyuda);
        vigila(f);
        alSalir(f, [this, f] {
            // An empty date is accepted, so no date is compulsory here. Text that forms no valid
            // date, such as 31022020, brings the message and the answer false.
            if (f->text().isEmpty() || f->date().isValid()) return true;
            prompter_.message(Solicitudes::kFechaIncorrecta, Icon::Critical);
            return false;
        });
        fechas_.append({f, campo});
        return f;
    };
    // Label and field share one row layout across both grid columns, so the stretch keeps the date
    // beside its label whatever width the boxes above give the columns. The label's parent is
    // taken from the field, since the helper serves several groups.
    const auto lineaFecha = [](QGridLayout* g, int fila, const QString& titulo, DateField* f) {
        auto* l = new QLabel(titulo, f->parentWidget());
        l->setBuddy(f);
        auto* h = new QHBoxLayout;
        h->addWidget(l);
        h->addWidget(f);
        h->addStretch(1);
        g->addLayout(h, fila, 0, 1, 2);
    };

    vsCabecera = new QGroupBox(QStringLiteral("Datos de la solicitud"), this);
    vsCabecera->setObjectName(QStringLiteral("vsCabecera"));
    auto* c = new QGridLayout(vsCabecera);
    // Header fields only display what cargaDatos() reads. Without a focus policy the Tab key
    // passes over them, and they are in neither list, so saving ignores them.
    const auto solo = [&](const char* nombre, const QString& titulo, int fila) {
        auto* t = new QLineEdit(vsCabecera);
        t->setObjectName(QLatin1String(nombre));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        c->addWidget(new QLabel(titulo, vsCabecera), fila, 0);
        c->addWidget(t, fila, 1);
        return t;
    };
    txtSolNombre = solo("txtSolNombre", QStringLiteral("Solicitante:"), 0);
    txtICRDomici = solo("txtICRDomici", QStringLiteral("Domicilio:"), 1);
    txtSolCuenta = solo("txtSolCuenta", QStringLiteral("Cuenta:"), 2);
    cuerpo()->addWidget(vsCabecera);

    chkAlegac =
        marca(this, "chkAlegac", "FADIALEGAC",
              QStringLiteral("Presenta alegaciones y documentación en relación a los errores de la declaración"), {});
    chkImpFir = marca(this, "chkImpFir", "FADIIMPFIR", QStringLiteral("Firma todos los impresos"),
                      QStringLiteral("Marque la casilla si el solicitante firma todos los impresos"));
    cuerpo()->addWidget(chkAlegac);
    cuerpo()->addWidget(chkImpFir);

    // Both columns have stretch 1 and so share the width equally: account and holders on the left,
    // certificate and ZUL on the right.
    auto* columnas = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    columnas->addLayout(izquierda, 1);
    columnas->addLayout(derecha, 1);
    cuerpo()->addLayout(columnas);

    vstTitulares = new QGroupBox(QStringLiteral("Cuenta bancaria"), this);
    vstTitulares->setObjectName(QStringLiteral("vstTitulares"));
    auto* b = new QVBoxLayout(vstTitulares);
    // Registered like the other boxes although the user cannot change it, so its field is written
    // as ticked at each save.
    chkLiscom = marca(vstTitulares, "chkLiscom", "FADILISCOM", QStringLiteral("Presenta Listado Comprobación"), {});
    // Always presented: shown checked, never changed.
    chkLiscom->setEnabled(false);
    chkCerBan =
        marca(vstTitulares, "chkCerBan", "FADICERBAN", QStringLiteral("Presenta certificado de cuenta corriente"),
              QStringLiteral("Marque la casilla si el solicitante presenta certificado de la cuenta corriente"));
    chkCuenOk = marca(vstTitulares, "chkCuenOk", "FADICUENOK",
                      QStringLiteral("Nº de cuenta corriente en certificado igual que en solicitud"),
                      QStringLiteral("Marque la casilla si el número de la cuenta corriente en el certificado es igual "
                                     "al que figura en la solicitud"));
    chkTitCok =
        marca(vstTitulares, "chkTitCok", "FADITITCOK",
              QStringLiteral("Titular de cuenta corriente en certificado igual que en solicitud"),
              QStringLiteral("Marque la casilla si el titular de la cuenta corriente en el certificado es igual "
                             "al titular de la solicitud"));
    for (QCheckBox* x : {chkLiscom, chkCerBan, chkCuenOk, chkTitCok}) b->addWidget(x);
    izquierda->addWidget(vstTitulares);

    vsElastic1 = new QGroupBox(QStringLiteral("Titulares"), this);
    vsElastic1->setObjectName(QStringLiteral("vsElastic1"));
    auto* t = new QGridLayout(vsElastic1);
    chkFotDni = marca(vsElastic1, "chkFotDni", "FADIFOTDNI", QStringLiteral("Presenta fotocopia CIF/DNI"),
                      QStringLiteral("Marque la casilla si presenta fotocopia del CIF/DNI"));
    chkDniOk = marca(vsElastic1, "chkDniOk", "FADIDNIOK", QStringLiteral("Número de DNI igual al de la solicitud"),
                     QStringLiteral("Marque la casilla si el número del DNI es igual al que figura en la solicitud"));
    chkTituOk =
        marca(vsElastic1, "chkTituOk", "FADITITUOK", QStringLiteral("Nombre del titular igual al de la solicitud"),
              QStringLiteral("Marque la casilla si el nombre del titular en el DNI es igual al que figura en "
                             "la solicitud"));
    chkFirmOk = marca(vsElastic1, "chkFirmOk", "FADIFIRMOK",
                      QStringLiteral("Firma en DNI semejante a la firma en los impresos"),
                      QStringLiteral("Marque la casilla si la firma del DNI es semejante a la firma en los impresos"));
    chkDocRep =
        marca(vsElastic1, "chkDocRep", "FADIDOCREP", QStringLiteral("Presenta documento de representación legal"),
              QStringLiteral("Marque la casilla si presenta documentación acreditativa de la representación "
                             "legal"));
    chkfRepOK = marca(vsElastic1, "chkfRepOK", "FADIFREPOK",
                      QStringLiteral("Firma de representante semejante a la firma en los impresos"),
                      QStringLiteral("Marque la casilla si la firma del representante legal es semejante a la firma en "
                                     "los impresos"));
    // Created without a caption: cargaDatos() puts the birth date from the application there, so
    // the clerk has the value to compare beside the box. chkMunICR gets the municipality in the
    // same way.
    chkFecNac =
        marca(vsElastic1, "chkFecNac", "FADIFECNAC", {},
              QStringLiteral("Marque la casilla si la fecha de nacimiento del DNI coincide con la que figura en "
                             "el impreso ICR"));
    txtAdiFeCadu = fecha(vsElastic1, "txtAdiFeCadu", Complementarias::kFechaCaducidad,
                         QStringLiteral("Introduzca la fecha de caducidad del DNI (ddmmaaaa)"));
    txtFeReno = fecha(vsElastic1, "txtFeReno", Complementarias::kFechaRenovacion,
                      QStringLiteral("Introduzca la fecha de entrega del DNI en el caso de renovación "));
    // The seven boxes take rows 0 to 6, which leaves rows 7 and 8 for the two dates. A box added
    // to the loop moves the dates down by itself.
    int fila = 0;
    for (QCheckBox* x : {chkFotDni, chkDniOk, chkTituOk, chkFirmOk, chkDocRep, chkfRepOK, chkFecNac})
        t->addWidget(x, fila++, 0, 1, 2);
    lineaFecha(t, fila++, QStringLiteral("Fecha caducidad DNI:"), txtAdiFeCadu);
    lineaFecha(t, fila++, QStringLiteral("Fecha entrega renovación:"), txtFeReno);
    izquierda->addWidget(vsElastic1);
    izquierda->addStretch(1);

    vsElastic2 = new QGroupBox(QStringLiteral("Certificado de empadronamiento"), this);
    vsElastic2->setObjectName(QStringLiteral("vsElastic2"));
    auto* e = new QGridLayout(vsElastic2);
    chkDomDni = marca(vsElastic2, "chkDomDni", "FADIDOMDNI", QStringLiteral("Domicilio DNI igual al del impreso ICR"),
                      QStringLiteral("Marque la casilla si el domicilio del DNI es igual al que figura en el impreso "
                                     "ICR"));
    chkCerEmp = marca(vsElastic2, "chkCerEmp", "FADICEREMP", QStringLiteral("Presenta certificado de empadronamiento"),
                      QStringLiteral("Marque la casilla si presenta certificado de empadronamiento"));
    chkMunICR = marca(vsElastic2, "chkMunICR", "FADIMUNICR", {},
                      QStringLiteral("Marque la casilla si el municipio del certificado de empadronamiento es igual al "
                                     "que figura en el impreso ICR"));
    txtExpEmp = fecha(vsElastic2, "txtExpEmp", Complementarias::kFechaEmpadronamiento,
                      QStringLiteral("Introduzca la fecha de expedición del certificado de empadronamiento"));
    // Counting starts again for the new grid: three boxes in rows 0 to 2, the date in row 3.
    fila = 0;
    for (QCheckBox* x : {chkDomDni, chkCerEmp, chkMunICR}) e->addWidget(x, fila++, 0, 1, 2);
    lineaFecha(e, fila, QStringLiteral("Fecha de expedición de certificado de empadronamiento:"), txtExpEmp);
    derecha->addWidget(vsElastic2);

    vsElastic3 = new QGroupBox(QStringLiteral("ZUL"), this);
    vsElastic3->setObjectName(QStringLiteral("vsElastic3"));
    auto* z = new QGridLayout(vsElastic3);
    chkCerINEM = marca(vsElastic3, "chkCerINEM", "FADICERINEM", QStringLiteral("Presenta certificado ZUL:"),
                       QStringLiteral("Marque la casilla si presenta certificado del INEM de no percepción de "
                                      "desempleo"));
    txtExINEM = fecha(vsElastic3, "txtExINEM", Complementarias::kFechaZul,
                      QStringLiteral("Introduzca la fecha de expedición del certificado del INEM"));
    chkPerDes = marca(vsElastic3, "chkPerDes", "FADIPERDES", QStringLiteral("Período no percibe desempleo"),
                      QStringLiteral("Marque la casilla si va a indicar período de no percepción de desempleo que "
                                     "figura en el certificado del INEM"));
    cmdPeriodo = new QPushButton(QStringLiteral("&Período"), vsElastic3);
    cmdPeriodo->setObjectName(QStringLiteral("cmdPeriodo"));
    // In a Qt dialog an auto-default button can be pressed by Enter from another field; switching
    // that off keeps the period dialog from opening by accident.
    cmdPeriodo->setAutoDefault(false);
    ayuda(cmdPeriodo, QStringLiteral("Pulse el botón para introducir el período de no percepción de desempleo que "
                                     "figura en el certificado del INEM"));
    connect(cmdPeriodo, &QPushButton::clicked, this, [this] { Periodo(); });
    z->addWidget(chkCerINEM, 0, 0, 1, 2);
    lineaFecha(z, 1, QStringLiteral("Fecha exp. de cert. ZUL:"), txtExINEM);
    z->addWidget(chkPerDes, 2, 0);
    z->addWidget(cmdPeriodo, 2, 1, Qt::AlignLeft);
    z->setColumnStretch(1, 1);
    derecha->addWidget(vsElastic3);
    derecha->addStretch(1);
    cuerpo()->addStretch(1);

    stbBarraEstado = new QStatusBar(this);
    stbBarraEstado->setObjectName(QStringLiteral("stbBarraEstado"));
    stbBarraEstado->setSizeGripEnabled(false);
    layout()->addWidget(stbBarraEstado);

    // Connected at the end, when the controls that the handlers touch exist. toggled reports
    // changes made by code as well as by the user, so these handlers also run while muestra() sets
    // the boxes; it stays silent when a box already has the requested state.
    connect(chkDocRep, &QCheckBox::toggled, this, [this] { aplicaRepresentacion(); });
    connect(chkDomDni, &QCheckBox::toggled, this, [this] { aplicaDomicilio(); });
    connect(chkCerEmp, &QCheckBox::toggled, this, [this] { aplicaEmpadronamiento(); });
    connect(chkCerINEM, &QCheckBox::toggled, this, [this] { aplicaZul(); });
    connect(chkPerDes, &QCheckBox::toggled, this, [this] { aplicaPeriodo(); });
    resize(1000, 700);
}

// ---- dependent boxes

void frmControlAdmIC::aplicaRepresentacion()
{
    const bool on = chkDocRep->isChecked();
    // Unticked before it is locked, because guarda() reads boxes whether they are enabled or not
    // and would otherwise store a signature match for a document that was not presented.
    if (!on) chkfRepOK->setChecked(false);
    chkfRepOK->setEnabled(on);
}

void frmControlAdmIC::aplicaDomicilio()
{
    // The DNI's address proves the residence: no registration certificate then.
    const bool igual = chkDomDni->isChecked();
    // Unticking chkCerEmp emits toggled and so already runs aplicaEmpadronamiento() when the box
    // was ticked.
    if (igual) chkCerEmp->setChecked(false);
    chkCerEmp->setEnabled(!igual);
    // Called directly as well: if chkCerEmp was already unticked there was no signal, and
    // chkMunICR would keep an old state.
    aplicaEmpadronamiento();
}

void frmControlAdmIC::aplicaEmpadronamiento()
{
    // The municipality can be compared only when there is a certificate. Example: with chkCerEmp
    // and chkMunICR ticked, ticking chkDomDni unticks chkCerEmp, and that in turn unticks and
    // locks chkMunICR here.
    const bool on = chkCerEmp->isChecked();
    if (!on) chkMunICR->setChecked(false);
    chkMunICR->setEnabled(on);
}

void frmControlAdmIC::aplicaZul()
{
    const bool on = chkCerINEM->isChecked();
    // Emptied as well as locked, since guarda() stores the value of a disabled date too.
    if (!on) txtExINEM->clear();
    txtExINEM->setEnabled(on);
}

// The box only opens the way to the dialog; ticking or unticking it leaves fila_ alone.
void frmControlAdmIC::aplicaPeriodo() { cmdPeriodo->setEnabled(chkPerDes->isChecked()); }

// ---- load

void frmControlAdmIC::cargaDatos(Error& error)
{
    Funciones::MuestraMensajeBarraEstado(stbBarraEstado, LetSolicitante);
    Funciones::MuestraUsuarioBarraEstado(stbBarraEstado);
    Complementarias::CabeceraControl cabecera;
    // A failed read ends the load with error set for the caller, before fila_ and the boxes are
    // touched, so a half-read checklist is not shown.
    if ((error = Complementarias::LeeCabeceraControl(datos_, LetCifNif, solicitud(), LetSolicitante, cabecera))) return;
    txtSolNombre->setText(cabecera.solicitante);
    txtICRDomici->setText(cabecera.domicilio);
    txtSolCuenta->setText(cabecera.cuenta);
    chkFecNac->setText(cabecera.fechaNacimiento);
    chkMunICR->setText(cabecera.municipio);
    if ((error = Complementarias::LeeControl(datos_, LetCifNif, solicitud(), guardados_))) return;
    // An application without a stored checklist starts from initial values, read into the same
    // row. A failure here also stops the load.
    if (!guardados_.existe && (error = Complementarias::ValoresIniciales(datos_, LetCifNif, solicitud(), guardados_)))
        return;
    // Both rows start equal; from here on only fila_ takes what the period dialog adds. letCambio
    // is lowered so that a notice from before the load does not count.
    fila_ = guardados_;
    letCambio = false;
    muestra();
}

void frmControlAdmIC::muestra()
{
    // Boxes that change state run their aplica handler in the middle of this loop, so dependent
    // boxes may be set and cleared several times; the calls at the end settle the result.
    for (const auto& [c, campo] : casillas_) c->setChecked(fila_.marca(campo));
    // Overrides whatever the row holds for this box, and so must come after the loop.
    chkLiscom->setChecked(true);
    // Dates follow the boxes, and aplicaZul() below then empties the ZUL date again if its box is
    // unticked.
    for (const auto& [f, campo] : fechas_) f->setDate(SpanishText::toDate(fila_.valor(campo)));
    // Needed although toggled is connected: a box that already had the right state sent no signal,
    // and the loop may have ticked a dependent box after its ruling box. Example: a row with both
    // FADIDOMDNI and FADICEREMP set ends the loop with both boxes ticked, and aplicaDomicilio()
    // then unticks chkCerEmp and, through it, chkMunICR.
    aplicaRepresentacion();
    aplicaEmpadronamiento();
    aplicaDomicilio();
    aplicaZul();
    aplicaPeriodo();
}

// ---- tools

bool frmControlAdmIC::guarda()
{
    // Nothing is collected or written unless the window's validation passes.
    if (!Funciones::Validar(this, datos_, prompter_)) return false;
    // Starts from fila_ and not from an empty row, so that months entered through frmSinParo and
    // fields without a control are saved too. Being a copy, it leaves both member rows as they
    // were if storing fails.
    Complementarias::FilaSolicitud f = fila_;
    for (const auto& [c, campo] : casillas_) f.valores.insert(campo, c->isChecked());
    for (const auto& [d, campo] : fechas_) f.valores.insert(campo, d->value());
    if (Error e = Complementarias::GuardaControl(datos_, LetCifNif, solicitud(), f)) {
        informa(e, "Guardar");
        return false;
    }
    // Only after a successful save do both rows take the new values; printing and deleting then
    // work on what was just stored.
    guardados_ = fila_ = f;
    return true;
}

void frmControlAdmIC::borra()
{
    QApplication::beep();
    // Two separate questions: first whether unsaved changes may be lost, then whether the stored
    // checklist is to be deleted. Refusing either one leaves everything unchanged.
    if (modificado() && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    // No is the default answer, and anything but an explicit Yes cancels.
    if (prompter_.ask(Complementarias::kBorrarControl, Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
        return;
    // Deletes by guardados_, the row as read or saved, not by the edited one. After an error the
    // window keeps its contents, because recarga() is reached only on success.
    if (Error e = Complementarias::BorraControl(datos_, LetCifNif, solicitud(), guardados_)) {
        informa(e, "tlbTraslados_ToolClick");
        return;
    }
    recarga();
}

void frmControlAdmIC::herramientaPropia(const QString& id)
{
    // Other ids fall through without effect in this method.
    if (id == QLatin1String("ID_Imprimir")) {
        imprime();
    } else if (id == QLatin1String("ID_Notas")) {
        // The dialog borrows pointers to this window's connection and prompter. That holds because
        // it lives on the stack and exec() returns before either can go away.
        frmNotas notas(this);
        notas.CifNif = LetCifNif;
        notas.nombre = LetSolicitante;
        notas.oDatos = &datos_;
        notas.prompter = &prompter_;
        notas.exec();
    }
}

void frmControlAdmIC::imprime()
{
    DialogPrinterChoice dialogo(this);
    // A printer set from outside takes the place of the dialog, which allows printing without
    // asking the user.
    PrinterChoice& elegida = impresora ? *impresora : dialogo;
    // Prints from guardados_, not from the controls, so the report shows the saved checklist.
    const Complementarias::ControlImpreso r =
        Complementarias::ImprimeControl(datos_, elegida, LetCifNif, solicitud(), LetSolicitante, guardados_);
    // Error and printed are tested independently, so a run that printed and still met an error
    // both reports it and refreshes the working row.
    if (r.error) informa(r.error, "ImprimeControl");
    // Brings fila_ level with the row that was handed to the printing, so the next save starts
    // from it.
    if (r.impreso) fila_ = guardados_;
}

void frmControlAdmIC::Periodo()
{
    // Lowered before the dialog gets it by reference; a value left over from earlier would mark
    // the checklist as modified even if the user cancelled.
    letCambio = false;
    frmSinParo dialogo(prompter_, fila_, letCambio, this);
    dialogo.exec();
    // The months go straight into fila_ and not through a control of this window, so the change
    // has to be announced by hand or it could be left without being saved.
    if (letCambio) marcaModificado();
    letCambio = false;
}

ToolStates frmControlAdmIC::herramientasDatos() const
{
    // Deleting and printing both need a stored row; initial values alone do not enable them.
    return {{QStringLiteral("ID_Borrar"), guardados_.existe}, {QStringLiteral("ID_Imprimir"), guardados_.existe}};
}

// Unsaved edits would be missing from a report made from guardados_, so printing is switched off
// here.
ToolStates frmControlAdmIC::herramientasCambios() const { return {{QStringLiteral("ID_Imprimir"), false}}; }

// The first control that takes focus, as the header fields above it take none.
QWidget* frmControlAdmIC::primerControl() const { return chkAlegac; }
