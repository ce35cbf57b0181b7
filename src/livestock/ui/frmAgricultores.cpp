/*
 * Edits a list of CIF/NIF numbers in a grid whose hidden first column holds the order number.
 * RecargaProfesionales reads the list once the Let fields are set; a cell change passes through
 * marcaModificado to estado, which keeps the flags and the toolbar in step. Saving checks the rows
 * and writes the whole list, while deleting acts on one stored row by its number. bCargando_ marks
 * changes made by the code, which must not count as the user's.
 */
#include "livestock/ui/frmAgricultores.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/db/solicitud_cerrada.h"
#include "livestock/profesionales.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/ui/formularios.h"
#include "shell/ui/tool_states.h"

namespace {

// CIF/NIF cells: nine characters, letters typed in capitals.
class DelegadoCifNif : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setMaxLength(9);
        // textEdited answers to typing and not to setText, so the handler does not call itself.
        // setText sends the cursor to the end; without the saved position, a letter typed in the
        // middle would throw the user out of place.
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
        return e;
    }
};

constexpr Toolbar::Herramienta kHerramientasProfesionales[] = {
    {"ID_Salir", "Salir", "", Toolbar::kSinIcono},       {"ID_Guardar_Cerrar", "Guardar", "", Toolbar::kSinIcono},
    {"ID_Deshacer", "Deshacer", "", Toolbar::kSinIcono}, {"ID_Insertar", "Insertar", "", Toolbar::kSinIcono},
    {"ID_Borrar", "Borrar", "", Toolbar::kSinIcono},
};

}  // namespace

frmAgricultores::frmAgricultores(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmAgricultores"));
    setWindowTitle(QStringLiteral("Profesionales"));
    resize(420, 420);
    auto* raiz = new QVBoxLayout(this);
    tlbProfesionales.crea(this, QStringLiteral("tlbProfesionales"), kHerramientasProfesionales,
                          {{"ID_Salir", "ID_Guardar_Cerrar", "ID_Deshacer"}, {"ID_Insertar", "ID_Borrar"}},
                          [this](const QString& id) { herramienta(id); });
    raiz->addWidget(tlbProfesionales.barra);

    auto* marco = new QGroupBox(QStringLiteral("Profesionales:"), this);
    auto* lm = new QVBoxLayout(marco);
    jgrProfesionales = new QTableWidget(0, 2, marco);
    jgrProfesionales->setObjectName(QStringLiteral("jgrProfesionales"));
    jgrProfesionales->setHorizontalHeaderLabels({QStringLiteral("Num Ord"), QStringLiteral("CIF/NIF")});
    // Hidden but needed: Borrar takes the number of the stored partner from this column.
    jgrProfesionales->setColumnHidden(0, true);
    jgrProfesionales->horizontalHeader()->setStretchLastSection(true);
    jgrProfesionales->verticalHeader()->setVisible(false);
    jgrProfesionales->setSelectionBehavior(QAbstractItemView::SelectRows);
    jgrProfesionales->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid does not take ownership of a delegate, so it is also given as its parent to have it
    // deleted.
    jgrProfesionales->setItemDelegateForColumn(1, new DelegadoCifNif(jgrProfesionales));
    jgrProfesionales->setAlternatingRowColors(true);
    jgrProfesionales->setToolTip(QStringLiteral("Introduzca el CIF/NIF del profesional de la agricultura"));
    // Also fires when the code sets items, which is why marcaModificado looks at bCargando_.
    connect(jgrProfesionales, &QTableWidget::itemChanged, this, [this] { marcaModificado(); });
    lm->addWidget(jgrProfesionales);
    raiz->addWidget(marco, 1);
    lblMensajes = new QLabel(QStringLiteral("Introduzca el CIF/NIF del profesional de la agricultura"), this);
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    raiz->addWidget(lblMensajes);
}

// Mode 1 is for a list with changes, mode 2 for one without, and any other value sets Borrar and
// Insertar from the rows. Mode 2 leaves those two tools as they were, so callers follow it with
// mode 0.
void frmAgricultores::estado(int modo)
{
    if (modo == 1) {
        bModificado_ = true;
        tlbProfesionales.enable(QStringLiteral("ID_Deshacer"), true);
        tlbProfesionales.enable(QStringLiteral("ID_Guardar_Cerrar"), true);
        tlbProfesionales.enable(QStringLiteral("ID_Borrar"), false);
        tlbProfesionales.enable(QStringLiteral("ID_Insertar"), false);
    } else if (modo == 2) {
        bModificado_ = false;
        tlbProfesionales.enable(QStringLiteral("ID_Deshacer"), false);
        tlbProfesionales.enable(QStringLiteral("ID_Guardar_Cerrar"), false);
    } else {
        // With an empty grid Insertar is offered and Borrar is not; while a new line is waiting,
        // neither is.
        tlbProfesionales.enable(QStringLiteral("ID_Borrar"), jgrProfesionales->rowCount() > 0 && !bNuevo_);
        tlbProfesionales.enable(QStringLiteral("ID_Insertar"), !bNuevo_);
    }
    // Comes last in each mode so that a closed application has the final word over the tools
    // enabled above.
    Toolbar::apply(tlbProfesionales.tools, Funciones::HerramientasSegunCierre({}, bCerrada_));
}

void frmAgricultores::marcaModificado()
{
    // Only the first change matters: after it the flag and the toolbar are already set.
    if (!bModificado_ && !bCargando_) estado(1);
}

void frmAgricultores::RecargaProfesionales()
{
    bCargando_ = true;
    // The save refuses a closed application all the same; a failed read shows there.
    bCerrada_ = Funciones::EstaCerrada(datos_, LetCifNif, LetSolicitud).cerrada;
    Error e;
    const QStringList socios = Ganaderia::LeeProfesionales(datos_, LetCifNif, LetSolicitud, e);
    jgrProfesionales->setRowCount(0);
    for (int i = 0; i < socios.size(); ++i) {
        jgrProfesionales->insertRow(i);
        // The numbers are given by position, starting at 1, and not read from the list.
        jgrProfesionales->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        jgrProfesionales->setItem(i, 1, new QTableWidgetItem(socios[i]));
    }
    bCargando_ = false;
    bNuevo_ = false;
    // Needs bNuevo_ cleared and the rows in place, since mode 0 looks at both.
    estado(2);
    estado(0);
    // Reported last, when the grid and the toolbar already agree with each other.
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
}

void frmAgricultores::Insertar()
{
    const int fila = jgrProfesionales->rowCount();
    bCargando_ = true;
    jgrProfesionales->insertRow(fila);
    jgrProfesionales->setItem(fila, 0, new QTableWidgetItem(QString::number(fila + 1)));
    jgrProfesionales->setItem(fila, 1, new QTableWidgetItem(QString()));
    // Has to be lowered before marcaModificado, which ignores changes while it is set; the new
    // line would otherwise not count as a change.
    bCargando_ = false;
    bNuevo_ = true;
    marcaModificado();
    jgrProfesionales->setCurrentCell(fila, 1);
    jgrProfesionales->setFocus();
    jgrProfesionales->editItem(jgrProfesionales->item(fila, 1));
}

void frmAgricultores::Borrar()
{
    // With no current row this is -1: nothing is deleted, but the state is still reset below.
    const int fila = jgrProfesionales->currentRow();
    if (fila >= 0) {
        Error e;
        const int numero = jgrProfesionales->item(fila, 0)->text().toInt();
        // Only a stored partner goes; a line never saved stays in the grid.
        if (Ganaderia::BorraProfesional(datos_, prompter_, LetCifNif, LetSolicitud, numero, e)) {
            bCargando_ = true;
            jgrProfesionales->removeRow(fila);
            bCargando_ = false;
        } else if (e) {
            // A false result without an error needs no report here; the row simply stays.
            prompter_.reportError(e.at(objectName(), QStringLiteral("tlbProfesionales_ButtonClick")));
        }
    }
    bNuevo_ = false;
    estado(2);
    estado(0);
}

void frmAgricultores::Deshacer()
{
    // Once the user agrees, the reload empties the grid, so an unsaved new line goes too.
    if (bModificado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) return;
    RecargaProfesionales();
}

// Returns true only after a save. The first row that fails stops it, so nothing is written unless
// the whole list passes.
bool frmAgricultores::GuardaDatosProfesionales()
{
    // Without this the loop would read the old text of a cell still open.
    if (QWidget* editor = jgrProfesionales->focusWidget(); editor && editor != jgrProfesionales)
        jgrProfesionales->setFocus();  // commits the cell being typed
    QStringList socios;
    for (int r = 0; r < jgrProfesionales->rowCount(); ++r) {
        // Stored in one form whatever was typed: "12345678z " becomes "12345678Z".
        const QString nif = jgrProfesionales->item(r, 1)->text().trimmed().toUpper();
        if (nif.isEmpty()) {
            prompter_.message(QStringLiteral("Debe indicar el CIF/NIF"), Icon::Critical);
            return false;
        }
        bool esCif = false;
        if (!Funciones::CompruebaCifNif(nif, esCif, false, false, &prompter_)) return false;
        socios << nif;
    }
    const Ganaderia::GuardadoProfesionales r =
        Ganaderia::GuardaProfesionales(datos_, prompter_, LetCifNif, LetSolicitud, socios);
    if (r.error) {
        Error e = r.error;
        prompter_.reportError(e.at(objectName(), QStringLiteral("GuardaDatosProfesionales")));
    }
    // guardado decides, not the error: if nothing was saved, the grid keeps what the user typed.
    if (!r.guardado) return false;
    // Numbers the rows again and clears the changed and new flags.
    RecargaProfesionales();
    return true;
}

void frmAgricultores::herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir"))
        close();
    else if (id == QLatin1String("ID_Guardar_Cerrar"))
        GuardaDatosProfesionales();
    else if (id == QLatin1String("ID_Deshacer"))
        Deshacer();
    else if (id == QLatin1String("ID_Insertar"))
        Insertar();
    else if (id == QLatin1String("ID_Borrar"))
        Borrar();
}

void frmAgricultores::closeEvent(QCloseEvent* event)
{
    // ID_Salir arrives here too, through close(). Ignoring the event keeps the window open with
    // its changes.
    if (bModificado_ && !Funciones::ConfirmaSalirSinGuardar(prompter_)) {
        event->ignore();
        return;
    }
    Funciones::GuardaPosicionFormulario(this);
    event->accept();
}
