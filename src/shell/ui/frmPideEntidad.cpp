/*
 * Asks which office of which entity captures in this database and stores the answer. The type,
 * province, entity and office fields make up one read-only code, recomposed whenever one of them
 * changes. Fields are checked when the user leaves them, through eventFilter(), and once more on
 * accepting; both ways use Comprueba(). The look-up list, opened by a button or by the search key,
 * fills a code field and its name label. The window accepts only after the code has passed its
 * checks and the post has been saved.
 */
#include "shell/ui/frmPideEntidad.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/session/puesto_captura.h"
#include "shell/ui/codigos.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"

frmPideEntidad::frmPideEntidad(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmPideEntidad"));
    setWindowTitle(QStringLiteral("Identificación del puesto de captura"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Makes a named field whose tag starts with its label. A length of 0 means no limit.
    auto campo = [this](const char* nombre, int longitud, const char* etiqueta) {
        auto* f = new TextField(this);
        f->setObjectName(QLatin1String(nombre));
        if (longitud > 0) f->setMaxLength(longitud);
        Funciones::setTag(f, QString::fromUtf8(etiqueta));
        return f;
    };
    auto boton = [this](const char* nombre) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setText(QStringLiteral("..."));
        // Clicking it leaves the field without checking it first: the list fills it.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto nombre = [this](const char* objeto) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(objeto));
        // Room for the longest entity names of the list.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 34);
        return l;
    };

    cboTipoEntidad = new QComboBox(this);
    cboTipoEntidad->setObjectName(QStringLiteral("cboTipoEntidad"));
    cboTipoEntidad->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboTipoEntidad->addItems(Funciones::TiposEntidad());
    Funciones::setTag(cboTipoEntidad, QStringLiteral("Tipo de entidad:"));
    txtNenCodPrv = campo("txtNenCodPrv", 2, "Provincia:");
    cmdNenCodPrv = boton("cmdNenCodPrv");
    lblPrvNombre = nombre("lblPrvNombre");
    txtNenCodigo = campo("txtNenCodigo", 2, "Entidad:");
    cmdNenCodigo = boton("cmdNenCodigo");
    lblNenNombre = nombre("lblNenNombre");
    txtEntCodOfi = campo("txtEntCodOfi", 4, "Oficina:");
    txtCodigo = new QLineEdit(this);
    // Read-only and outside the focus order: it only displays what ComponeCodigoEntidad() puts
    // together.
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setReadOnly(true);
    txtCodigo->setFocusPolicy(Qt::NoFocus);
    txtEntNombre = campo("txtEntNombre", 0, "Nombre:");
    txtEntRespon = campo("txtEntRespon", 0, "Responsable:");
    txtEntNifRes = campo("txtEntNifRes", 9, "NIF del responsable:");
    txtEntCargo = campo("txtEntCargo", 0, "Cargo:");

    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdAceptar->setFocusPolicy(Qt::NoFocus);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Without focus on the click, cancelling never triggers the check of a half-typed field.
    cmdCancelar->setFocusPolicy(Qt::NoFocus);

    auto* entidad = new QGroupBox(QStringLiteral("Entidad"), this);
    auto* g = new QGridLayout(entidad);
    auto fila = [&](int row, const QString& texto, QWidget* w, QWidget* b = nullptr, QWidget* n = nullptr) {
        auto* l = new QLabel(texto, entidad);
        // The buddy gives the mnemonic its effect: Alt and the letter move the focus to the field.
        // Such a move arrives with ShortcutFocusReason, one of those eventFilter() listens to.
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
        if (b) g->addWidget(b, row, 2);
        if (n) g->addWidget(n, row, 3);
    };
    fila(0, QStringLiteral("&Tipo:"), cboTipoEntidad);
    fila(1, QStringLiteral("&Provincia:"), txtNenCodPrv, cmdNenCodPrv, lblPrvNombre);
    fila(2, QStringLiteral("&Entidad:"), txtNenCodigo, cmdNenCodigo, lblNenNombre);
    fila(3, QStringLiteral("&Oficina:"), txtEntCodOfi);
    fila(4, QStringLiteral("Código:"), txtCodigo);
    auto* datosEntidad = new QGroupBox(QStringLiteral("Datos"), this);
    auto* d = new QGridLayout(datosEntidad);
    int row = 0;
    for (auto [texto, w] :
         {std::pair{QStringLiteral("&Nombre:"), txtEntNombre}, std::pair{QStringLiteral("&Responsable:"), txtEntRespon},
          std::pair{QStringLiteral("N&IF del responsable:"), txtEntNifRes},
          std::pair{QStringLiteral("Car&go:"), txtEntCargo}}) {
        auto* l = new QLabel(texto, datosEntidad);
        l->setBuddy(w);
        d->addWidget(l, row, 0);
        d->addWidget(w, row, 1);
        ++row;
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entidad);
    layout->addWidget(datosEntidad);
    layout->addLayout(botones);
    Funciones::LetrasSeleccionanTexto(this);

    // These are the four fields Comprueba() has a rule for; a new rule there needs its field in
    // this list and in the one of cmdAceptar_Click().
    for (QWidget* w : {static_cast<QWidget*>(txtNenCodPrv), static_cast<QWidget*>(txtNenCodigo),
                       static_cast<QWidget*>(txtEntCodOfi), static_cast<QWidget*>(txtEntNifRes)})
        w->installEventFilter(this);
    connect(cboTipoEntidad, &QComboBox::currentIndexChanged, this, &frmPideEntidad::ComponeCodigoEntidad);
    for (QLineEdit* f : {static_cast<QLineEdit*>(txtNenCodPrv), static_cast<QLineEdit*>(txtNenCodigo),
                         static_cast<QLineEdit*>(txtEntCodOfi)})
        connect(f, &QLineEdit::textChanged, this, &frmPideEntidad::ComponeCodigoEntidad);
    connect(cmdNenCodPrv, &QToolButton::clicked, this,
            [this] { Busca(txtNenCodPrv, QStringLiteral("lookProvincias"), lblPrvNombre); });
    connect(cmdNenCodigo, &QToolButton::clicked, this,
            [this] { Busca(txtNenCodigo, QStringLiteral("lookEntidades"), lblNenNombre); });
    connect(cmdAceptar, &QPushButton::clicked, this, &frmPideEntidad::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Prepares the window anew on each showing: types refilled, first one selected, form initialised,
// code composed. Only then does the modal loop start.
int frmPideEntidad::exec()
{
    CursorEspera espera;
    cboTipoEntidad->clear();
    cboTipoEntidad->addItems(Funciones::TiposEntidad());
    cboTipoEntidad->setCurrentIndex(0);
    // Done after the refill because the combo adjusts its width to its contents.
    adjustSize();
    Funciones::InicializaFormulario(this);
    // The code fields look their code up: table, key column and the label that shows the name.
    Funciones::setTag(txtNenCodPrv, Funciones::Tag(txtNenCodPrv) + QStringLiteral("|m00prv|fPrvCodPrv|lblPrvNombre"));
    Funciones::setTag(txtNenCodigo, Funciones::Tag(txtNenCodigo) + QStringLiteral("|m00nen|fnencodigo|lblnennombre"));
    // Called directly so that the code shown matches the fields even if nothing above emitted a
    // change.
    ComponeCodigoEntidad();
    // The cursor object lives until this method returns, that is until the window closes, so the
    // wait cursor is taken off by hand before the user has to work.
    espera.quita();
    return QDialog::exec();
}

void frmPideEntidad::done(int result)
{
    // Saved before the base call hides the window. Accepting and cancelling both pass through
    // here.
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

void frmPideEntidad::ComponeCodigoEntidad()
{
    txtCodigo->setText(Funciones::ComponeCodigoEntidad(cboTipoEntidad->currentText(), txtNenCodPrv->text(),
                                                       txtNenCodigo->text(), txtEntCodOfi->text()));
}

void frmPideEntidad::Busca(QLineEdit* campo, const QString& consulta, QLabel* nombre)
{
    // The window may be one kept from an earlier search, so its table, targets and connection are
    // set on every call.
    frmLookUp* lista = frmLookUp::Obtener(this);
    lista->sTabla = consulta;
    lista->oControl1 = campo;
    lista->oControl2 = nombre;
    lista->oDatos = &datos_;
    lista->prompter = &prompter_;
    lista->exec();
    // A plain setFocus() carries OtherFocusReason, which eventFilter() ignores, so it starts no
    // second check. The field is then checked even if the list was cancelled, and the result is
    // not needed because the focus is already in it.
    campo->setFocus();
    Comprueba(campo);
}

// Checks one field according to its kind: province and entity are looked up in the database, the
// office is only completed in place and is never refused, and the NIF is validated. Any other
// field passes.
bool frmPideEntidad::Comprueba(QLineEdit* campo)
{
    if (campo == txtNenCodPrv || campo == txtNenCodigo)
        return Funciones::CompruebaCodigo(this, campo, datos_, prompter_);
    if (campo == txtEntCodOfi) {
        Funciones::RellenaCerosControl(txtEntCodOfi);
        return true;
    }
    // An empty NIF passes here so that the user can move on; accepting refuses it later as a
    // required field.
    if (campo == txtEntNifRes && !txtEntNifRes->text().isEmpty()) {
        bool esCif = false;
        return Funciones::CompruebaCifNif(txtEntNifRes->text(), esCif, false, false, &prompter_);
    }
    return true;
}

bool frmPideEntidad::eventFilter(QObject* watched, QEvent* event)
{
    auto* campo = qobject_cast<QLineEdit*>(watched);
    if (campo && Funciones::EsTeclaBusqueda(event)) {
        if (campo == txtNenCodPrv) {
            Busca(txtNenCodPrv, QStringLiteral("lookProvincias"), lblPrvNombre);
            // Returning true consumes the key, so the field does not receive it as well.
            return true;
        }
        if (campo == txtNenCodigo) {
            Busca(txtNenCodigo, QStringLiteral("lookEntidades"), lblNenNombre);
            return true;
        }
    }
    // comprobando_ stops a check from starting inside another one, as a message shown by
    // Comprueba() can move the focus again. A window that is not visible checks nothing.
    if (campo && event->type() == QEvent::FocusOut && !comprobando_ && isVisible()) {
        const auto razon = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control of this window checks the field (not a message box or the list).
        if (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason || razon == Qt::MouseFocusReason ||
            razon == Qt::ShortcutFocusReason) {
            comprobando_ = true;
            const bool correcto = Comprueba(campo);
            comprobando_ = false;
            // The focus is still on its way to the other control at this moment. Waiting for the
            // next turn of the event loop lets that move finish; then the focus comes back. With
            // campo as context, the call is dropped if the field is gone.
            if (!correcto) QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the checks from cheap to costly and stops at the first that fails, leaving the window open:
// each field, required texts, complete code, code accepted by the database, and finally the save.
void frmPideEntidad::cmdAceptar_Click()
{
    // The button takes no focus, so the fields are checked here, the code fields first.
    for (QLineEdit* campo : {static_cast<QLineEdit*>(txtNenCodPrv), static_cast<QLineEdit*>(txtNenCodigo),
                             static_cast<QLineEdit*>(txtEntCodOfi), static_cast<QLineEdit*>(txtEntNifRes)}) {
        if (!Comprueba(campo)) {
            campo->setFocus();
            return;
        }
    }
    // These come after the field checks, so a NIF that is filled in but wrong is refused before an
    // empty name is.
    for (QWidget* requerido : {txtEntNombre, txtEntRespon, txtEntNifRes, txtEntCargo}) {
        if (!Funciones::Relleno(requerido, nullptr, 0, prompter_)) return;
    }
    // Composed again because the checks may have completed the fields; the code tested and stored
    // must match their final texts.
    ComponeCodigoEntidad();
    if (!Funciones::CodigoEntidadCompleto(txtCodigo->text())) {
        prompter_.message(Funciones::kCodigoEntidadIncompleto, Icon::Warning);
        txtNenCodPrv->setFocus();
        return;
    }
    // A code the applicants of this post could not carry (a collaborating entity the table of collaborators does
    // not list) is refused here, with the message the applicant's save would give.
    Error comprobacion;
    if (!Funciones::CompruebaCodigoEntidad(datos_, txtCodigo->text(), false, false, &prompter_, comprobacion)) {
        // A false result has two meanings. With an error set, the check itself failed and this has
        // to be reported; without one, the code was refused and only the focus moves.
        if (comprobacion) {
            comprobacion.module = objectName();
            comprobacion.procedure = QStringLiteral("Guardar");
            prompter_.reportError(comprobacion);
        }
        txtNenCodigo->setFocus();
        return;
    }
    // The order is code, name, person responsible, NIF and position. All five are strings, so the
    // compiler would not notice two of them swapped.
    const Error e =
        Funciones::GuardaPuestoCaptura(datos_, {txtCodigo->text(), txtEntNombre->text(), txtEntRespon->text(),
                                                txtEntNifRes->text(), txtEntCargo->text()});
    if (e) {
        Error error = e;
        error.module = objectName();
        error.procedure = QStringLiteral("Guardar");
        prompter_.reportError(error);
        return;
    }
    // Reached only once the post has been stored, which is what callers take an accepted result to
    // mean.
    accept();
}
