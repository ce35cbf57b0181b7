/*
 * Shows the documents of an allegation as check boxes and keeps them in step with one stored row.
 * Constant groups of captions drive the constructor, which creates the boxes group by group and
 * appends them to casillas; a box's position there is the index of its mark in MarcasAlegacion.
 * Loading copies the row into the boxes and the free text, and saving copies them back into a row.
 * guardados_ holds the row as last read or saved, and deletion and the state of its tool both
 * depend on it.
 */
#include "schemes/ui/frmAlegaDatos.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_frame.h"

namespace {

using namespace HerramientasComplementarias;
// Deleting is offered next to the usual save, leave and undo; herramientasDatos decides when
// ID_Borrar can be used.
constexpr Toolbar::Herramienta kHerramientasAlegaDatos[] = {kGuardar, kSalir, kDeshacer, kBorrar};
constexpr int kAnchoColumna = 540;  // pixels of a box's caption before it breaks

// The documents of a frame: the boxes' name prefix and captions, in the order of their marks.
struct Grupo {
    const char* titulo;
    // A box is named by this prefix plus its position in textos counted from 1, so the third
    // general document is txtDocGen3.
    const char* prefijo;
    // An initializer_list does not own its elements. The groups below are brace-initialised
    // objects at namespace scope, so their arrays last as long as they do; a Grupo assembled from
    // a temporary list inside a function would not have that.
    std::initializer_list<const char*> textos;
};

// Caption order is part of the data layout: a caption inserted or moved here shifts the box names
// of this group and the index of the boxes after it, and each mark would then be read into another
// box.
const Grupo kGeneral{"DOCUMENTACIÓN GENERAL",
                     "txtDocGen",
                     {"Fotocopia NIF", "Certificado entidad financiera", "Fotocopia del NIF del representante legal",
                      "Documentación acreditativa del respresentante legal",
                      "Certificado de aprovechamiento de pastos en común"}};
// Adjacent literals join into one caption and only the commas separate captions, so these lines
// make five boxes. A comma lost between two captions would merge them and shift the later boxes by
// one.
const Grupo kGanaderas{
    "DOCUMENTACIÓN DE GANADERAS",
    "txtDocGan",
    {"Documentación justificativa de no uso del porcentaje mínimo de derechos a la prima de vacas nodrizas",
     "Documentación justificativa de ser Profesional de la agricultura en caso de explotación asociativa (a los "
     "efectos de la ayuda desventajas específicas VN)",
     "Fotocopia del Libro de Registro de explotaciones de otras CC.AA (a los efectos de la ayuda Vaca Nodriza, Ayuda "
     "especifica ovino y caprino para compensar desventajas específicas).",
     "Certificado de Rendimiento lechero (a los efectos de la ayuda Vaca Nodriza, Ayuda específica para la mejora "
     "calidad ovino-caprino, ayuda específica para la mejora de la calidad de la leche y productos lácteos de vaca).",
     "Lista de socios (a los efectos de la ayuda específica para la mejora de la calidad de la carne de vacuno)."}};
const Grupo kSuperficies{
    "DOCUMENTACIÓN DECLARACIÓN Y SUPERFICIES",
    "txtDocSup",
    {"Copia de contrato de suministro con la industria azucarera.",
     "Documentación acreditativa del tipo de tercero y del Nº de socios que lo integran, para justificar la "
     "excepción a la obligación de rotar el cultivo de algodón.",
     "Documentación que acredita la cesión de los residuos vegetales de poda para aprovechamiento como biomasa."}};
const Grupo kZmzd{"DOCUMENTACIÓN ZMZD",
                  "txtDocZmz",
                  {"Certificado del SEPE de no percepción de desempleo en los últimos 12 meses.",
                   "Certificado de empadronamiento del Ayuntamiento de residencia.",
                   "Certificado de la cooperativa que indique el porcentaje de participación.",
                   "Certificado de retenciones y pagos a cuenta del solicitante / socio / comunero.",
                   "Certificado de retenciones y pagos a cuenta tanto del solicitante como del cónyuge."}};
// This group has 23 captions, and kFueraDelMarco refers to two of them by position, so a change
// before the nineteenth also changes which boxes stand outside the frame.
const Grupo kAgroambientales{
    "DOCUMENTACIÓN AGROAMBIENTALES",
    "txtDocAmb",
    {"Pacto de indivisión.",
     "Acuerdo para solicitar las ayudas.",
     "Fotocopia comp. de la escritura de cesión o de la escritura de compra-venta.",
     "Fotocopia de comp. del contrato de arrendamiento",
     "Certificado de defunción del titular originario.",
     "Testamento, escritura, declaración de herederos y aceptación de la herencia.",
     "Acta o escritura de constitución de la sociedad  o CB.",
     "Estatutos inscritos en el Registro Mercantil.",
     "Relación de socios.",
     "DNI del titular actual del compromiso.",
     "Documentación acreditativa de realizar trashumancia para la SM4.",
     "(*)Certificado de retenciones y pagos a cuenta del colicitante/socio/comunero de 2010.",
     "(*)Certificados de retenciones e ingr. en cuenta del cónyuge del solicitante/socio/comunero de 2010.",
     "(*)Acta notarial con % agrario de la sociedad en últimos 3 años.",
     "Justificación de que las acciones de la sociedad sean nominativas.",
     "Estatuto donde se justifique que el objeto exclusivo es la actividad agraria.",
     "Acta del pleno donde se apruebe solicitar la ayuda.",
     "Acreditación del nombramiento de la persona física autorizada como representante legal.",
     "Poder inscrito en registro mercantil o poder especial para el acto concreto.",
     "Certificado del Secretario acreditativo de la personalidad del Alcalde o Presidente.",
     "Certificado del registro de Fundaciones en el que se acredite la inscripción de la escritura pública de "
     "constitución.",
     "Acreditación del cumplimiento de los requisitos específicos para la solicitud de la ayuda, cuando los "
     "estatutos la exijan.",
     "Documento de firma del titular orifinal de la solicitud de subrogación de compromisos (sólo PSU)."}};
// Agri-environment documents 18 and 19 stand on the window, outside their frame.
constexpr int kFueraDelMarco[] = {18, 19};

}  // namespace

// Builds two columns, the agri-environment group on the right and the others on the left with the
// free text under them. The order in which groups are created matters more than where they are
// placed, since it sets the order of casillas.
frmAlegaDatos::frmAlegaDatos(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComplementaria(datos, prompter, QStringLiteral("frmAlegaDatos"),
                            QStringLiteral("Documentos de la alegación"), kHerramientasAlegaDatos, false, parent)
{
    barra->setObjectName(QStringLiteral("tlbDocAlega"));
    lblSolicitante = WindowFrame::applicantLine(this, cuerpo());

    auto* columnas = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    columnas->addLayout(izquierda, 1);
    columnas->addLayout(derecha, 1);
    cuerpo()->addLayout(columnas, 1);

    // Creates one frame with its boxes, adds it to the given column and returns it so that the
    // caller can keep the pointer.
    const auto marco = [&](const Grupo& grupo, const char* nombre, QVBoxLayout* columna) {
        auto* f = new QGroupBox(QString::fromUtf8(grupo.titulo), this);
        f->setObjectName(QLatin1String(nombre));
        auto* l = new QVBoxLayout(f);
        l->setSpacing(3);
        int i = 0;
        for (const char* t : grupo.textos) {
            // The counter is raised before use, so numbering starts at 1 and i matches the numbers
            // in kFueraDelMarco.
            const QByteArray n = QByteArray(grupo.prefijo) + QByteArray::number(++i);
            // The prefix is compared as well as the number, so that 18 and 19 count only within
            // the agri-environment group.
            const bool fuera =
                QByteArray(grupo.prefijo) == "txtDocAmb" &&
                std::find(std::begin(kFueraDelMarco), std::end(kFueraDelMarco), i) != std::end(kFueraDelMarco);
            // A box outside the frame is a child of the window itself. The cast gives both
            // branches of the conditional a common pointer type.
            QCheckBox* c = VentanaComplementaria::casilla(fuera ? static_cast<QWidget*>(this) : f, n.constData(),
                                                          QString::fromUtf8(t), kAnchoColumna);
            // Boxes outside the frame are appended too: skipping 18 and 19 here would move the
            // marks of 20 to 23 two places down.
            casillas.append(c);
            // A box left out of this layout is placed further on, once its frame is in the column.
            if (!fuera) l->addWidget(c);
        }
        columna->addWidget(f);
        return f;
    };
    // The order of these five calls must follow the marks. With 5, 5, 3, 5 and 23 captions, the
    // groups start at indexes 0, 5, 10, 13 and 18 of casillas.
    fraGeneral = marco(kGeneral, "fraGeneral", izquierda);
    fraGanaderas = marco(kGanaderas, "fraGanaderas", izquierda);
    fraSuperficies = marco(kSuperficies, "fraSuperficies", izquierda);
    fraZmzd = marco(kZmzd, "fraZmzd", izquierda);
    fraAgroambientales = marco(kAgroambientales, "fraAgroambientales", derecha);
    // Runs after the last group is built, since documento can only find boxes already in casillas.
    // The two boxes land under the agri-environment frame, with a left margin of 10 pixels.
    for (int n : kFueraDelMarco) {
        auto* fuera = new QHBoxLayout;
        fuera->setContentsMargins(10, 0, 0, 0);
        fuera->addWidget(documento(QStringLiteral("txtDocAmb%1").arg(n)));
        derecha->addLayout(fuera);
    }
    derecha->addStretch(1);

    fraOtros = new QGroupBox(QStringLiteral("OTROS DOCUMENTOS (Indicar cuales)"), this);
    fraOtros->setObjectName(QStringLiteral("fraOtros"));
    auto* o = new QVBoxLayout(fraOtros);
    txtDocOtros = new TextField(fraOtros);
    txtDocOtros->setObjectName(QStringLiteral("txtDocOtros"));
    // Keeps the typed text within the length set for the other documents.
    txtDocOtros->setMaxLength(Complementarias::kLongitudOtrosDocumentos);
    // Unlike the boxes, which come from casilla, this field is created by hand and has to be put
    // under watch separately.
    vigila(txtDocOtros);
    o->addWidget(txtDocOtros);
    izquierda->addWidget(fraOtros);
    izquierda->addStretch(1);
    resize(1240, 900);
}

// Searches the boxes one by one for an exact name, case included. The result is null when no box
// has that name, so a caller using a computed name must be sure that it exists.
QCheckBox* frmAlegaDatos::documento(const QString& nombre) const
{
    for (QCheckBox* c : casillas)
        if (c->objectName() == nombre) return c;
    return nullptr;
}

// Reads the stored row into guardados_ and shows it. The base's error argument is left unnamed and
// unused: a failure is reported from here and does not reach the caller.
void frmAlegaDatos::cargaDatos(Error&)
{
    lblSolicitante->setText(QStringLiteral(" ") + LetCifNif + QStringLiteral(" ") + QStringLiteral(" Solicitud: ") +
                            QString::number(solicitud()));
    const Error e = Complementarias::LeeDocumentosAlegacion(datos_, LetCifNif, solicitud(), guardados_);
    const QStringList& marcas = Complementarias::MarcasAlegacion();
    // Box and mark are paired by index alone: casillas[5] is txtDocGan1 and takes marcas[5]. The
    // list of marks must therefore be at least as long as casillas.
    for (int i = 0; i < casillas.size(); ++i) casillas[i]->setChecked(guardados_.marca(marcas[i]));
    txtDocOtros->setText(guardados_.texto(Complementarias::kOtrosDocumentos));
    // Reported after the fields are filled, so the window already shows what guardados_ holds when
    // the message appears.
    if (e) informa(e, "CargaDocAlega");
}

// Collects the window into a row and writes it; true means that it was saved.
bool frmAlegaDatos::guarda()
{
    // Works on a copy, so a failed or refused save leaves guardados_ as it was. Starting from the
    // stored row also carries along what the window does not show.
    Complementarias::FilaSolicitud f = guardados_;
    const QStringList& marcas = Complementarias::MarcasAlegacion();
    // The same index pairing as in cargaDatos, in the other direction; unchecked boxes are written
    // as false, not left out.
    for (int i = 0; i < casillas.size(); ++i) f.valores.insert(marcas[i], casillas[i]->isChecked());
    f.valores.insert(Complementarias::kOtrosDocumentos, txtDocOtros->text());
    if (!termina(Complementarias::GuardaDocumentosAlegacion(datos_, prompter_, LetCifNif, solicitud(), f),
                 "Guardar Doc Alega"))
        return false;
    // From here on the saved row is the reference for the delete tool and for a later deletion.
    guardados_ = f;
    return true;
}

void frmAlegaDatos::borra()
{
    // Handed over as a callback, so the questions are put when the deletion asks for them. With
    // unsaved changes there are two: a No to losing them ends it with false, and the second is
    // never shown. An unchanged window goes straight to the second.
    const auto confirma = [this] {
        if (modificado() && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return false;
        return Complementarias::ConfirmaBorrarDatos(prompter_);
    };
    // When termina reports that nothing was deleted, the window and its edits stay untouched.
    if (!termina(
            Complementarias::BorraDocumentosAlegacion(datos_, prompter_, LetCifNif, solicitud(), guardados_, confirma),
            "Borrar Doc Alega"))
        return;
    // The window holds new data: saved as it stands, every mark off.
    setDatosNuevos(true);
    recarga();
}

// Deleting is available just when guardados_ stands for an existing row.
ToolStates frmAlegaDatos::herramientasDatos() const { return {{QStringLiteral("ID_Borrar"), guardados_.existe}}; }
