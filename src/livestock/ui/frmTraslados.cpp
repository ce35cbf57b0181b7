/*
 * Edits the notices by which an applicant reports moving animals to other holdings. It builds on
 * VentanaComunicacion and adds the fields, reading, saving, deleting and printing that belong to
 * this kind of notice. rellena loads one notice into the widgets and escribe collects them again
 * into a Traslado for GuardaTraslado. Every read and write is keyed by LetCifNif together with the
 * notice number, where 0 stands for a notice that has no number yet.
 */
#include "livestock/ui/frmTraslados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "livestock/rpttraslados.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_fechas.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"

// Builds the fields inside cuerpo and connects each of them to marcaCambio, so that edits are
// noticed. cuerpo and cboCodPrv are used without being created here; they must exist before this
// body runs.
frmTraslados::frmTraslados(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : VentanaComunicacion(datos, prompter, parent)
{
    setObjectName(QStringLiteral("frmTraslados"));
    setWindowTitle(QStringLiteral("Comunicación de traslados"));
    resize(900, 700);
    auto* fraSolicito = new QGroupBox(QStringLiteral("Solicitó:"), this);
    auto* ls = new QVBoxLayout(fraSolicito);
    chkTraPriVNo = new QCheckBox(QStringLiteral("Prima en beneficio de los productores que mantengan vacas nodrizas."),
                                 fraSolicito);
    chkTraPagVNO = new QCheckBox(QStringLiteral("El pago adicional al mantenimiento de vacas nodrizas."), fraSolicito);
    for (QCheckBox* c : {chkTraPriVNo, chkTraPagVNO}) {
        ls->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { marcaCambio(); });
        ayuda(c, QStringLiteral("Marque las casillas correspondientes a las líneas por las que solicitó ayuda"));
    }
    cuerpo->addWidget(fraSolicito);

    auto* fila = new QHBoxLayout;
    auto* fraAnimales = new QGroupBox(QStringLiteral("Nº de animales que trasladará:"), this);
    auto* la = new QVBoxLayout(fraAnimales);
    txtTraNumAni = new QLineEdit(fraAnimales);
    // Negative numbers are let through on purpose: the handler below can then explain the problem,
    // where a validator starting at 0 would just swallow the minus sign.
    txtTraNumAni->setValidator(new QIntValidator(-999999, 999999, txtTraNumAni));
    txtTraNumAni->setMaximumWidth(120);
    la->addWidget(txtTraNumAni);
    la->addStretch();
    ayuda(txtTraNumAni, QStringLiteral("Indique el nº de vacas nodrizas que trasladará"));
    // textEdited is emitted for typing only, so the setText calls in rellena do not count as
    // changes.
    connect(txtTraNumAni, &QLineEdit::textEdited, this, [this] { marcaCambio(); });
    // An empty field reads as 0 and passes. A negative number brings a warning and returns the
    // focus, but the text is left as typed.
    connect(txtTraNumAni, &QLineEdit::editingFinished, this, [this] {
        if (txtTraNumAni->text().toLongLong() < 0) {
            prompter_.message(QStringLiteral("No puede introducir un valor negativo"), Icon::Warning);
            txtTraNumAni->setFocus();
        }
    });
    fila->addWidget(fraAnimales);
    auto* fraOtros = new QGroupBox(QStringLiteral("Otros datos:"), this);
    auto* lo = new QFormLayout(fraOtros);
    txtTraFecha = new QLineEdit(fraOtros);
    txtTraFecha->setMaximumWidth(120);
    txtTraFecha->setPlaceholderText(QStringLiteral("ddmmaa"));
    lo->addRow(QStringLiteral("Fecha:"), txtTraFecha);
    Funciones::setTag(txtTraFecha, Ganaderia::kTagFechaTraslado);
    ayuda(txtTraFecha, QStringLiteral("Introduzca la fecha del traslado (ddmmaa)"));
    connect(txtTraFecha, &QLineEdit::textEdited, this, [this] { marcaCambio(); });
    // Three outcomes are possible. Empty text is accepted and leaves d invalid, so nothing is
    // rewritten; unreadable text brings a warning and returns the focus; a readable date is
    // rewritten in full, with a four-digit year.
    connect(txtTraFecha, &QLineEdit::editingFinished, this, [this] {
        QDate d;
        if (!txtTraFecha->text().isEmpty() &&
            !Funciones::TextoAFecha(txtTraFecha->text().remove(QLatin1Char('/')), d)) {
            prompter_.message(QStringLiteral("Fecha incorrecta"), Icon::Warning);
            txtTraFecha->setFocus();
        } else if (d.isValid()) {
            txtTraFecha->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        }
    });
    // The province list already exists, so it is moved into this box and not created again.
    cboCodPrv->setParent(fraOtros);
    lo->addRow(QStringLiteral("Provincia destino:"), cboCodPrv);
    Funciones::setTag(cboCodPrv, Ganaderia::kTagProvinciaTraslado);
    auto* causas = new QWidget(fraOtros);
    auto* lc = new QHBoxLayout(causas);
    lc->setContentsMargins(0, 0, 0, 0);
    chkTraTrashu = new QCheckBox(QStringLiteral("Trashumancia"), causas);
    chkTraOtras = new QCheckBox(QStringLiteral("Otras"), causas);
    for (QCheckBox* c : {chkTraTrashu, chkTraOtras}) {
        lc->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { marcaCambio(); });
        ayuda(c, QStringLiteral("Marque las causas que motivan el traslado"));
    }
    lc->addStretch();
    lo->addRow(QStringLiteral("Causas:"), causas);
    fila->addWidget(fraOtros, 1);
    cuerpo->addLayout(fila);

    jgrExpTraslados = new DataGrid(this);
    jgrExpTraslados->setObjectName(QStringLiteral("jgrExpTraslados"));
    GridColumn marcaExp(QStringLiteral("Marca"), QStringLiteral("Marca"), 900, Qt::AlignCenter);
    // The one assignment makes the column both a check box and editable, so that it can be ticked;
    // the other columns do not get these settings.
    marcaExp.checkBox = marcaExp.editable = true;
    GridColumn ordExp(QStringLiteral("OrdExp"), QStringLiteral("OrdExp"), 600);
    ordExp.visible = false;
    // escribe reads this grid by position: 0 code, 1 place, 2 mark, 3 order. The hidden OrdExp
    // column is there so that each holding's order number reaches the save, and a change of order
    // here needs the same change in rellena and escribe.
    jgrExpTraslados->setColumns({GridColumn(QStringLiteral("CodExp"), QStringLiteral("Código Explotación"), 2400),
                                 GridColumn(QStringLiteral("Paraje"), QStringLiteral("Finca o Paraje"), 3600), marcaExp,
                                 ordExp});
    configuraMarcas(jgrExpTraslados,
                    QStringLiteral("Marque la(s) explotación(es) a la(s) que trasladará a los animales"));
    jgrCroTraslados = new DataGrid(this);
    jgrCroTraslados->setObjectName(QStringLiteral("jgrCroTraslados"));
    GridColumn marcaCro(QStringLiteral("Marca"), QStringLiteral("Traslada"), 900, Qt::AlignCenter);
    marcaCro.checkBox = marcaCro.editable = true;
    jgrCroTraslados->setColumns({GridColumn(QStringLiteral("Orden"), QStringLiteral("Orden"), 800,
                                            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,###")),
                                 GridColumn(QStringLiteral("Crotal"), QStringLiteral("Crotal"), 2400), marcaCro});
    configuraMarcas(jgrCroTraslados, QStringLiteral("Marque los animales que trasladará"));
    auto* grids = new QHBoxLayout;
    grids->addWidget(jgrExpTraslados, 3);
    grids->addWidget(jgrCroTraslados, 2);
    cuerpo->addLayout(grids, 1);
    entradas_ = {fraSolicito, fraAnimales, fraOtros, jgrExpTraslados, jgrCroTraslados};
}

QList<int> frmTraslados::numeros(Error& e) { return Ganaderia::NumerosTraslados(datos_, LetCifNif, e); }

// Shows notice n, or a blank form when n is 0. Both grids are filled in either case, since their
// queries also run for 0.
void frmTraslados::rellena(int n)
{
    Error e;
    const bool leida =
        n != 0 && datos_.LeerFila(QStringLiteral("D00TRA"), QStringLiteral("FTRACIFNIF = ? AND FTRANUMCOM = ?"),
                                  {LetCifNif, n}, e);
    // Gives a null value when no row was read, whether n is 0 or the read failed. The conversions
    // below then yield unticked boxes, an animal count of 0 and an empty date, so no separate code
    // is needed to clear the form.
    const auto campo = [&](const char* c) {
        return leida ? datos_.Campo(QStringLiteral("D00TRA"), QLatin1String(c)) : QVariant();
    };
    fraNumero->setEnabled(n != 0);
    // Unlike textEdited, toggled is also emitted when code changes a box, so marcaCambio can run
    // during this load.
    chkTraPriVNo->setChecked(campo("FTRAPRIVNO").toInt() != 0);
    chkTraPagVNO->setChecked(campo("FTRAPAGVNO").toInt() != 0);
    txtTraNumAni->setText(QString::number(campo("FTRANUMANI").toLongLong()));
    // Only the date part is kept: "2024-03-05T00:00:00" is cut to "2024-03-05" and shown as
    // 05/03/2024. A missing or unreadable date leaves the field empty.
    const QDate fecha = QDate::fromString(campo("FTRAFECHA").toString().left(10), Qt::ISODate);
    txtTraFecha->setText(fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    chkTraTrashu->setChecked(campo("FTRATRASHU").toInt() != 0);
    chkTraOtras->setChecked(campo("FTRAOTRAS").toInt() != 0);
    seleccionaProvincia(campo("FTRACODPRV"));
    const auto exps = Ganaderia::ExplotacionesDeTraslado(datos_, LetCifNif, n, e);
    // One list per grid column, in the order given to setColumns; every holding adds one value to
    // each of the four.
    Funciones::RowArray columnas(4);
    for (const auto& x : exps) {
        columnas[0] << x.codigo;
        columnas[1] << x.paraje;
        columnas[2] << int(x.marcado);
        columnas[3] << x.orden;
    }
    jgrExpTraslados->setRows(columnas, int(exps.size()));
    rellenaMarcas(jgrCroTraslados, Ganaderia::CrotalesDeTraslado(datos_, LetCifNif, n, e));
    // The same Error passed through all three reads, so a failure is reported once, after the form
    // has been filled.
    if (e) prompter_.reportError(e.at(objectName(), QStringLiteral("Load")));
    if (n == 0 && nueva_) chkTraPriVNo->setFocus();
}

// Copies the form into a Traslado and saves it. The count and the date go along as typed text,
// without conversion here.
Ganaderia::GuardadoComunicacion frmTraslados::escribe()
{
    Ganaderia::Traslado x;
    // A new notice is sent with number 0, whatever numero_ still holds from the one shown before.
    x.numero = nueva_ ? 0 : numero_;
    x.privno = chkTraPriVNo->isChecked();
    x.pagvno = chkTraPagVNO->isChecked();
    x.animales = txtTraNumAni->text();
    x.fecha = txtTraFecha->text();
    x.trashumancia = chkTraTrashu->isChecked();
    x.otras = chkTraOtras->isChecked();
    x.provincia = provinciaElegida();
    for (int r = 0; r < jgrExpTraslados->rowCount(); ++r)
        if (jgrExpTraslados->model()->value(r, 2).toInt() != 0)
            x.explotaciones.push_back({jgrExpTraslados->model()->value(r, 0).toString(),
                                       jgrExpTraslados->model()->value(r, 1).toString(), true,
                                       jgrExpTraslados->model()->value(r, 3).toInt()});
    x.crotales = crotalesMarcados(jgrCroTraslados);
    const Ganaderia::GuardadoComunicacion r = Ganaderia::GuardaTraslado(datos_, LetCifNif, x);
    // numero_ takes the number that x holds after the save, and only if it succeeded; a failed
    // save leaves the current number unchanged.
    if (r.guardado) numero_ = x.numero;
    return r;
}

Error frmTraslados::borra(int n) { return Ganaderia::BorraTraslado(datos_, LetCifNif, n); }

// Each call makes a new report on the same data access, and the caller owns it through the
// unique_ptr.
std::unique_ptr<rptComunicacion> frmTraslados::formulario() { return std::make_unique<rptTraslados>(datos_); }
