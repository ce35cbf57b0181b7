/*
 * Reads the sources as plain text and reports includes and string literals that break the folders'
 * rules. layeringViolations() goes through the tree file by file, takes the includes with
 * includesOf() and, for windows, the literals with literalsOf(), and then looks for include
 * circles over all files at once. The rules work on paths relative to the source root. The tests
 * run that one function on the real tree and on small temporary trees with planted breaches, so a
 * rule that stops finding anything is noticed too. The set of widget headers comes from the
 * installed Qt folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

// The folders' rules, checked on the sources: core files include no Widgets or PrintSupport header, windows hold no
// SQL, the shell reaches the subsystems only through its registries, the subsystems and the shell's own folders
// each stand in one order, and no two units include each other but those named in circulosConRazon().
namespace {

// Shell files that may include a subsystem's header besides those named registro_*: the main window's command
// table.
const QStringList kShellRegistries = {QStringLiteral("comandos_principal.h"), QStringLiteral("comandos_principal.cpp")};

// The subsystems from the bottom up. A core file includes the cores of its own subsystem and of those below it; a
// window any core, and the windows of its own subsystem and of those below. A later subsystem is reached through its
// entradas_*.h, or where kSubidas says.
const QStringList kOrden = {QStringLiteral("applicants"), QStringLiteral("applications"), QStringLiteral("declaration"),
                            QStringLiteral("validation"), QStringLiteral("livestock"),    QStringLiteral("schemes"),
                            QStringLiteral("remittance"), QStringLiteral("printing"),     QStringLiteral("incidences"),
                            QStringLiteral("import"),     QStringLiteral("admin")};

// Includes of a later subsystem that stay: the file (or folder), the header (or folder) it includes, and why.
struct Subida {
    // In kSubidas the start of the including file's path, so a folder can stand here; in
    // kSubidasShell it has to be the whole path.
    const char* desde;
    // Compared with the start of the include as it is written, so a value ending in a slash admits
    // a whole folder.
    const char* hacia;
    const char* porque;
};
const Subida kSubidas[] = {
    {"schemes/rptadi.h", "printing/forms/formulario_oficial.h", "the administrative control is an official form"},
};

// The shell's folders from the bottom up: a file includes its own folder and those below it.
const QStringList kOrdenShell = {QStringLiteral("text"),    QStringLiteral("db"),     QStringLiteral("session"),
                                 QStringLiteral("upgrade"), QStringLiteral("report"), QStringLiteral("ui")};

// Session files that stand above upgrade and report, and why.
const Subida kSubidasShell[] = {
    {"shell/session/inicio.cpp", "shell/upgrade/", "start-up upgrades the database it opens"},
    {"shell/session/inicio.cpp", "shell/report/page_format.h", "start-up reads the report page settings"},
    {"shell/session/ubicacion_bd.cpp", "shell/upgrade/", "a database chosen is refused by the upgrade's versions"},
};

// Units (a header and its source, named by their path without the extension) that include each other, directly or
// through others, and why they stay so. A circle found must lie within one of these.
struct Circulo {
    // Paths relative to the source root, in any order: comparisons either ignore the order or sort
    // a copy first.
    QStringList unidades;
    const char* porque;
};
// The list is built on the first call and returned by reference, so the begin() and end() of two
// calls belong to the same list.
const QList<Circulo>& circulosConRazon()
{
    static const QList<Circulo> circulos = {
        {{QStringLiteral("shell/ui/comandos_principal"), QStringLiteral("shell/ui/frmPrincipal"),
          QStringLiteral("shell/ui/ventanas_inicio")},
         "the main window runs its commands from the command table, whose commands work on the main window, and one "
         "of them starts the program's windows again, which make the main window"},
    };
    return circulos;
}

bool subidaPermitida(const QString& rel, const QString& inc)
{
    for (const Subida& s : kSubidas)
        if (rel.startsWith(QLatin1String(s.desde)) && inc.startsWith(QLatin1String(s.hacia))) return true;
    // Only the named file is let up: shell/session/inicio.cpp may include
    // shell/upgrade/funciones_actualizar.h, shell/session/y.cpp may not.
    for (const Subida& s : kSubidasShell)
        if (rel == QLatin1String(s.desde) && inc.startsWith(QLatin1String(s.hacia))) return true;
    return false;
}

// Lists the file names of one module's include folder, over all folders given; folders without
// that module add nothing.
QStringList headersIn(const QStringList& includeDirs, const QString& module)
{
    QStringList out;
    for (const QString& d : includeDirs) {
        QDir dir(d);
        // An entry may be the module's own folder or the one above it: a folder named QtWidgets is
        // taken as it is, its parent gets QtWidgets appended.
        if (dir.dirName() != module) dir.setPath(dir.filePath(module));
        if (!dir.exists()) continue;
        out += dir.entryList(QDir::Files);
    }
    return out;
}

// The names of the headers of Qt Widgets and Qt PrintSupport, from the installed include folders, without those
// that Core or Gui also install.
QSet<QString> widgetHeaders(const QStringList& includeDirs)
{
    // Kept in lower case, because layeringViolations() lowers the name it looks up; QDialog and
    // qdialog.h are separate entries.
    QSet<QString> names;
    for (const char* m : {"QtWidgets", "QtPrintSupport"})
        for (const QString& h : headersIn(includeDirs, QLatin1String(m))) names.insert(h.toLower());
    // Has to follow the inserts: names that Core or Gui install as well are taken out again, so
    // core files can use them.
    for (const char* m : {"QtCore", "QtGui"})
        for (const QString& h : headersIn(includeDirs, QLatin1String(m))) names.remove(h.toLower());
    // Added after the removal, so <QtWidgets> and <QtPrintSupport> as whole modules always count
    // as widget headers.
    names.insert(QStringLiteral("qtwidgets"));
    names.insert(QStringLiteral("qtprintsupport"));
    return names;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList includesOf(const QString& text)
{
    // MultilineOption lets ^ match at each line, and only blanks may stand before the #, so a
    // directive behind // is not taken. Both forms of include count: #  include "QtWidgets/QLabel"
    // gives QtWidgets/QLabel.
    static const QRegularExpression re(QStringLiteral(R"(^[ \t]*#[ \t]*include[ \t]*[<"][ \t]*([^>" \t]+)[ \t]*[>"])"),
                                       QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();) out << it.next().captured(1);
    return out;
}

// The string literals of a C++ text, adjacent ones joined (a statement split over lines is one text); comments
// are skipped.
QStringList literalsOf(const QString& text)
{
    QStringList out;
    QString current;
    bool open = false;  // a literal ended and only blanks followed so far
    const auto flush = [&] {
        if (open) out << current;
        current.clear();
        open = false;
    };
    // i stands on the character being read; branches that consume more leave it on the last one
    // consumed, as the loop adds one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('/')) {
            while (i < text.size() && text.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
            continue;
        }
        // Without this, the quote in 1'000 would open a character literal and swallow the code up
        // to the next quote, string literals included.
        if (c == QLatin1Char('\'') && i > 0 && text.at(i - 1).isDigit()) continue;  // a digit separator
        if (c == QLatin1Char('\'')) {  // a character literal, '"' among them
            // The character after a backslash is passed over, so '\'' does not end at its second
            // quote.
            while (++i < text.size() && text.at(i) != QLatin1Char('\''))
                if (text.at(i) == QLatin1Char('\\')) ++i;
            flush();
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (i > 0 && text.at(i - 1) == QLatin1Char('R')) {  // raw literal R"delim( ... )delim"
                // For R"(DELETE FROM T)" the delimiter is empty and close is )" alone; the text
                // between is taken without reading escapes, and i ends on the closing quote. A
                // literal that is never closed runs to the end of the text.
                const qsizetype paren = text.indexOf(QLatin1Char('('), i);
                const QString close = QLatin1Char(')') + text.mid(i + 1, paren - i - 1) + QLatin1Char('"');
                const qsizetype end = text.indexOf(close, paren);
                current += text.mid(paren + 1, (end < 0 ? text.size() : end) - paren - 1);
                i = end < 0 ? text.size() : end + close.size() - 1;
            } else {
                while (++i < text.size() && text.at(i) != QLatin1Char('"')) {
                    // An escaped quote belongs to the literal and does not end it; the character
                    // after the backslash is kept as it stands.
                    if (text.at(i) == QLatin1Char('\\')) ++i;
                    current += text.at(i);
                }
            }
            // The blank keeps the words apart at the seam: "SELECT A" "FROM T" has to give A FROM
            // and not AFROM, which holdsSql() would not match.
            current += QLatin1Char(' ');
            open = true;
            continue;
        }
        if (c.isSpace()) continue;
        // QStringLiteral("a" "b") and the like: a closing parenthesis or macro name ends the text.
        flush();
    }
    flush();
    return out;
}

bool holdsSql(const QString& literal)
{
    // Asks for two key words of a statement together, so a message such as Seleccione un valor is
    // no match. The dot also matches line breaks, as a raw literal can hold a statement of several
    // lines.
    static const QRegularExpression re(QStringLiteral(R"(\bSELECT\b.+\bFROM\b|\bINSERT\s+(OR\s+\w+\s+)?INTO\b)"
                                                      R"(|\bUPDATE\s+\S+\s+SET\b|\bDELETE\s+FROM\b)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    return re.match(literal).hasMatch();
}

QStringList sourcesUnder(const QString& src)
{
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

// shell/ui/a.h and shell/ui/a.cpp both give shell/ui/a. With no dot, as in QString, lastIndexOf()
// gives -1 and left(-1) returns the whole text.
QString unidadDe(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('.'))); }

// The include circles between the units of the tree under src: each a set of units that reach each other through
// their includes, its units sorted, the circles in the order of their first unit.
QList<QStringList> circulosDeInclusion(const QString& src, const QStringList& files)
{
    QSet<QString> unidades;
    for (const QString& path : files) unidades.insert(unidadDe(QDir(src).relativeFilePath(path)));
    QHash<QString, QSet<QString>> incluye;
    for (const QString& path : files) {
        const QString rel = QDir(src).relativeFilePath(path);
        const QString desde = unidadDe(rel);
        const QString carpeta = QFileInfo(rel).path();
        for (const QString& inc : includesOf(readText(path))) {
            // The include is read from the source root first and then from the file's own folder:
            // in livestock/a.cpp, b.h gives b, which is no unit, and then livestock/b. Headers
            // outside the tree match neither and are left out.
            QString hacia = unidadDe(inc);
            if (!unidades.contains(hacia)) hacia = unidadDe(QDir::cleanPath(carpeta + QLatin1Char('/') + inc));
            // A source that includes its own header makes no edge. The edges of header and source
            // go into one set, so a circle can run through either.
            if (unidades.contains(hacia) && hacia != desde) incluye[desde].insert(hacia);
        }
    }
    // Tarjan's strongly connected components; a component of more than one unit is a circle.
    QHash<QString, int> indice, bajo;
    QStringList pila;
    QSet<QString> enPila;
    QList<QStringList> circulos;
    int siguiente = 0;
    // A std::function, because the lambda calls itself by name. Units a, b and c that include each
    // other in a ring get the indices 0, 1 and 2; c sees a on the stack and takes 0, which passes
    // back to b and a. Only a then has bajo equal to indice, and the three leave the stack as one
    // component.
    std::function<void(const QString&)> visita = [&](const QString& u) {
        indice[u] = bajo[u] = siguiente++;
        pila << u;
        enPila.insert(u);
        for (const QString& v : incluye.value(u)) {
            if (!indice.contains(v)) {
                visita(v);
                bajo[u] = std::min(bajo[u], bajo[v]);
            } else if (enPila.contains(v)) {
                // Only for units still on the stack: one that has left it belongs to a finished
                // component, and counting it would spoil the test for the root below.
                bajo[u] = std::min(bajo[u], indice[v]);
            }
        }
        // u is not the first of its component: it stays on the stack until that one is finished.
        if (bajo[u] != indice[u]) return;
        QStringList componente;
        QString v;
        do {
            v = pila.takeLast();
            enPila.remove(v);
            componente << v;
        } while (v != u);
        if (componente.size() > 1) {
            componente.sort();
            circulos << componente;
        }
    };
    QStringList orden(unidades.begin(), unidades.end());
    orden.sort();
    for (const QString& u : orden)
        if (!indice.contains(u)) visita(u);
    // Each circle is sorted and has at least two units, so first() exists; no unit lies in two
    // circles, so there are no ties.
    std::sort(circulos.begin(), circulos.end(),
              [](const QStringList& a, const QStringList& b) { return a.first() < b.first(); });
    return circulos;
}

bool circuloConRazon(const QStringList& circulo)
{
    // All units must lie in the same named circle. A part of it passes, but one unit more, such as
    // shell/ui/a, makes the whole circle a breach.
    return std::any_of(circulosConRazon().begin(), circulosConRazon().end(), [&](const Circulo& c) {
        return std::all_of(circulo.begin(), circulo.end(), [&](const QString& u) { return c.unidades.contains(u); });
    });
}

// Every breach of the rules in the tree under src, one line each: "path: what".
QStringList layeringViolations(const QString& src, const QSet<QString>& widgets)
{
    // Read from the tree and not from kOrden, so the shell rule also covers a folder that kOrden
    // does not name yet.
    QStringList subsystems = QDir(src).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    subsystems.removeAll(QStringLiteral("shell"));
    subsystems.removeAll(QStringLiteral("app"));

    QStringList out;
    const QStringList files = sourcesUnder(src);
    for (const QString& path : files) {
        const QString rel = QDir(src).relativeFilePath(path);
        const QStringList parts = rel.split(QLatin1Char('/'));
        const bool inUi = parts.contains(QStringLiteral("ui"));
        const QString text = readText(path);
        const QStringList includes = includesOf(text);
        if (!inUi && parts.first() != QLatin1String("app")) {
            for (const QString& inc : includes) {
                const QString name = inc.section(QLatin1Char('/'), -1).toLower();
                const QString module = inc.section(QLatin1Char('/'), 0, 0);
                // The last part of the include finds <QDialog> and QtWidgets/QLabel alike; the
                // module name catches a header that the set lacks.
                if (widgets.contains(name) ||
                    (inc.contains(QLatin1Char('/')) &&
                     (module == QLatin1String("QtWidgets") || module == QLatin1String("QtPrintSupport"))))
                    out << rel + QStringLiteral(": core file includes ") + inc;
            }
        }
        if (inUi) {
            for (const QString& literal : literalsOf(text))
                if (holdsSql(literal)) out << rel + QStringLiteral(": window holds SQL: ") + literal.simplified();
        }
        if (const qsizetype nivel = kOrden.indexOf(parts.first()); nivel >= 0) {
            for (const QString& inc : includes) {
                const QStringList destino = inc.split(QLatin1Char('/'));
                const qsizetype otro = kOrden.indexOf(destino.first());
                if (otro < 0) continue;
                const bool aVentana = destino.contains(QStringLiteral("ui"));
                // A core file may not include a window, not even of its own subsystem. Otherwise
                // only a later target counts, and a window may still include a later core:
                // applicants/ui/w.cpp takes livestock/x.h, but not livestock/ui/x.h. The entradas_
                // headers are open to files below.
                if (aVentana && !inUi)
                    out << rel + QStringLiteral(": core file includes the window ") + inc;
                else if (otro > nivel && (aVentana || !inUi) &&
                         !destino.last().startsWith(QLatin1String("entradas_")) && !subidaPermitida(rel, inc))
                    out << rel + QStringLiteral(": includes the later ") + inc;
            }
        }
        if (parts.first() == QLatin1String("shell") && parts.size() > 2) {
            // A shell folder that kOrdenShell does not name gets -1, which makes each include of a
            // named folder a later one.
            const qsizetype nivel = kOrdenShell.indexOf(parts.at(1));
            for (const QString& inc : includes) {
                const QStringList destino = inc.split(QLatin1Char('/'));
                if (destino.size() < 3 || destino.first() != QLatin1String("shell")) continue;
                if (kOrdenShell.indexOf(destino.at(1)) > nivel && !subidaPermitida(rel, inc))
                    out << rel + QStringLiteral(": includes the later ") + inc;
            }
        }
        if (parts.first() == QLatin1String("shell")) {
            const QString file = parts.last();
            // Known by file name alone, in whatever shell folder. The continue leaves the rest of
            // the loop body, so a rule added below this block would not see these files.
            if (file.startsWith(QLatin1String("registro_")) || kShellRegistries.contains(file)) continue;
            for (const QString& inc : includes)
                if (subsystems.contains(inc.section(QLatin1Char('/'), 0, 0)))
                    out << rel + QStringLiteral(": shell includes ") + inc;
        }
    }
    // Circles need the includes of the whole tree, so they come after the loop; their line begins
    // with a unit, not a file.
    for (const QStringList& circulo : circulosDeInclusion(src, files))
        if (!circuloConRazon(circulo))
            out << circulo.first() + QStringLiteral(": include circle of ") + circulo.join(QStringLiteral(", "));
    return out;
}

QStringList qtIncludeDirs()
{
    return QString::fromUtf8(SURCANO_QT_INCLUDE_DIRS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

void plant(const QTemporaryDir& dir, const QString& rel, const QString& text)
{
    const QString path = dir.filePath(rel);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

}  // namespace

// Guards the other tests: were the include folders wrong, the set would hold just the two module
// names, and a core file with <QDialog> would pass.
TEST(Layering, WidgetHeadersAreFoundInTheQtIncludeFolders)
{
    const QSet<QString> w = widgetHeaders(qtIncludeDirs());
    for (const char* h : {"qwidget", "qwidget.h", "qdialog", "qlineedit", "qprinter", "qprintdialog", "qapplication"})
        EXPECT_TRUE(w.contains(QLatin1String(h))) << h;
    for (const char* h : {"qstring", "qfont", "qpainter", "qimage", "qpdfwriter", "qcoreapplication"})
        EXPECT_FALSE(w.contains(QLatin1String(h))) << h;
}

TEST(Layering, TheSourcesKeepTheRules)
{
    const QString src = QStringLiteral(SURCANO_SOURCE_DIR);
    const QStringList found = layeringViolations(src, widgetHeaders(qtIncludeDirs()));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    // A circle named with its reason is still there, whole: one that was broken leaves the list.
    const QList<QStringList> circulos = circulosDeInclusion(src, sourcesUnder(src));
    for (const Circulo& c : circulosConRazon()) {
        QStringList unidades = c.unidades;
        // circulosDeInclusion() gives each circle sorted, and contains() compares whole lists: a
        // circle that has lost or gained a unit fails here.
        unidades.sort();
        EXPECT_TRUE(circulos.contains(unidades)) << unidades.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(Layering, EachPlantedBreachIsFoundAndNothingElse)
{
    struct Case {
        const char* path;
        const char* text;
        // True when the report must hold exactly one line for this file, false when it must be
        // empty.
        bool breach;
    };
    const Case cases[] = {
        // core files and widget headers, however written
        {"shell/db/a.cpp", "#include <QDialog>\n", true},
        {"applicants/b.h", "#  include \"QtWidgets/QLabel\"\n", true},
        {"shell/report/c.cpp", "#include <qprinter.h>\n", true},
        {"shell/text/d.cpp", "#include <QtWidgets>\n", true},
        {"livestock/e.cpp", "#include <QPrintDialog>\n", true},
        {"shell/report/f.cpp", "#include <QPainter>\n#include <QPdfWriter>\nclass QWidget;\n", false},
        {"applicants/ui/g.cpp", "#include <QDialog>\n", false},
        {"app/main.cpp", "#include <QApplication>\n", false},
        // SQL in windows, split over literals or not
        {"applicants/ui/h.cpp", "auto s = QStringLiteral(\"SELECT A FROM T WHERE B = ?\");\n", true},
        {"shell/ui/i.cpp", "const char* s = \"select a, b \"\n    \"from t\";\n", true},
        {"declaration/ui/j.cpp", "q(\"INSERT INTO T (A) VALUES (?)\");\n", true},
        {"validation/ui/k.cpp", "q(\"UPDATE D00SOL SET A = 1\");\n", true},
        {"validation/ui/l.cpp", "q(R\"(DELETE FROM T WHERE A = 1)\");\n", true},
        {"applicants/ui/m.cpp", "msg(\"Seleccione un valor\"); // SELECT A FROM T\nmsg(\"Borrar\");\n", false},
        {"applicants/ui/n.cpp", "msg(\"Se actualizaron\"); msg(\"desde el fichero\");\n", false},
        {"applicants/o.cpp", "q(\"SELECT A FROM T\");\n", false},
        {"applicants/ui/v.cpp", "int n = 1'000; char c = '\"'; q(\"SELECT A \" \"FROM T\");\n", true},
        // the shell and the subsystems
        {"shell/ui/p.cpp", "#include \"applicants/ui/frmSolicitantes.h\"\n", true},
        {"shell/session/q.h", "#include <livestock/r.h>\n", true},
        {"shell/ui/registro_ventanas.cpp", "#include \"applicants/ui/frmSolicitantes.h\"\n", false},
        {"shell/ui/comandos_principal.cpp", "#include \"applicants/ui/frmSolicitantes.h\"\n", false},
        {"shell/ui/s.cpp", "#include \"shell/ui/datagrid.h\"\n", false},
        {"livestock/t.cpp", "#include \"applicants/u.h\"\n", false},
        // the shell's own folders
        {"shell/db/y.cpp", "#include \"shell/session/sesion.h\"\n", true},
        {"shell/text/y.h", "#include \"shell/db/rowlist.h\"\n", true},
        {"shell/session/y.cpp", "#include \"shell/upgrade/funciones_actualizar.h\"\n", true},
        {"shell/session/inicio.cpp", "#include \"shell/upgrade/funciones_actualizar.h\"\n", false},
        {"shell/upgrade/y.cpp", "#include \"shell/session/sesion.h\"\n", false},
        {"shell/report/y.cpp", "#include \"shell/ui/datagrid.h\"\n", true},
        {"shell/ui/y.cpp", "#include \"shell/report/report.h\"\n", false},
        // the subsystems' order
        {"applicants/w.cpp", "#include \"livestock/x.h\"\n", true},
        {"applicants/ui/w.cpp", "#include \"livestock/x.h\"\n", false},
        {"applicants/ui/w.cpp", "#include \"livestock/ui/x.h\"\n", true},
        {"livestock/ui/w.cpp", "#include \"applicants/ui/x.h\"\n", false},
        {"livestock/w.h", "#include \"livestock/ui/x.h\"\n", true},
        {"livestock/w.cpp", "#include \"applicants/ui/x.h\"\n", true},
        {"applicants/w.cpp", "#include \"validation/entradas_validacion.h\"\n", false},
        {"schemes/rptadi.h", "#include \"printing/forms/formulario_oficial.h\"\n", false},
        {"schemes/w.h", "#include \"printing/forms/formulario_oficial.h\"\n", true},
        {"import/lectores_fichas.cpp", "#include \"incidences/fichas.h\"\n", false},
        {"incidences/fichas.cpp", "#include \"import/lectores_fichas.h\"\n", true},
        {"import/lectores_fichas.cpp", "#include \"incidences/ui/x.h\"\n", true},
    };
    const QSet<QString> widgets = widgetHeaders(qtIncludeDirs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new folder for each case, removed at the end of the round, so the same path can appear
        // in several cases.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // layeringViolations() takes the subsystems from the folders it finds: without an
        // applicants folder, the include in shell/ui/p.cpp would not be seen as one of a
        // subsystem.
        for (const char* sub : {"shell", "applicants", "livestock", "declaration", "validation", "app"})
            QDir(dir.path()).mkpath(QLatin1String(sub));
        plant(dir, QString::fromUtf8(c.path), QString::fromUtf8(c.text));
        const QStringList found = layeringViolations(dir.path(), widgets);
        EXPECT_EQ(found.size(), c.breach ? 1 : 0) << found.join(QLatin1Char('\n')).toStdString();
        if (c.breach && !found.isEmpty()) {
            EXPECT_TRUE(found.first().startsWith(QString::fromUtf8(c.path) + QLatin1Char(':')));
        }
    }
}

TEST(Layering, AnIncludeCircleIsFoundUnlessItIsNamedWithItsReason)
{
    struct Fichero {
        const char* path;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Fichero> files;
        const char* circle;  // the breach expected; nullptr for none
    };
    const Case cases[] = {
        {"headers of two units",
         {{"applicants/a.h", "#include \"applicants/b.h\"\n"},
          {"applicants/b.h", ""},
          {"applicants/b.cpp", "#include \"applicants/a.h\"\n"}},
         "applicants/a: include circle of applicants/a, applicants/b"},
        {"one way only",
         {{"applicants/a.cpp", "#include \"applicants/b.h\"\n"}, {"applicants/b.h", "#include <QString>\n"}},
         nullptr},
        {"a source and its own header",
         {{"applicants/a.cpp", "#include \"applicants/a.h\"\n"}, {"applicants/a.h", ""}},
         nullptr},
        {"a chain of three",
         {{"applicants/a.h", "#include \"applicants/b.h\"\n"},
          {"applicants/b.h", "#include \"applicants/c.h\"\n"},
          {"applicants/c.cpp", "#include \"applicants/a.h\"\n"}},
         "applicants/a: include circle of applicants/a, applicants/b, applicants/c"},
        {"an include written from the file's folder",
         {{"livestock/a.cpp", "#include \"b.h\"\n"},
          {"livestock/b.cpp", "#include \"livestock/a.h\"\n"},
          {"livestock/a.h", ""},
          {"livestock/b.h", ""}},
         "livestock/a: include circle of livestock/a, livestock/b"},
        {"a named circle",
         {{"shell/ui/comandos_principal.cpp",
           "#include \"shell/ui/frmPrincipal.h\"\n#include \"shell/ui/ventanas_inicio.h\"\n"},
          {"shell/ui/frmPrincipal.cpp", "#include \"shell/ui/comandos_principal.h\"\n"},
          {"shell/ui/ventanas_inicio.cpp", "#include \"shell/ui/frmPrincipal.h\"\n"},
          {"shell/ui/comandos_principal.h", ""},
          {"shell/ui/frmPrincipal.h", ""},
          {"shell/ui/ventanas_inicio.h", ""}},
         nullptr},
        {"part of a named circle",
         {{"shell/ui/comandos_principal.cpp", "#include \"shell/ui/frmPrincipal.h\"\n"},
          {"shell/ui/frmPrincipal.cpp", "#include \"shell/ui/comandos_principal.h\"\n"},
          {"shell/ui/comandos_principal.h", ""},
          {"shell/ui/frmPrincipal.h", ""}},
         nullptr},
        {"a named circle that takes in one more unit",
         {{"shell/ui/comandos_principal.cpp", "#include \"shell/ui/frmPrincipal.h\"\n"},
          {"shell/ui/frmPrincipal.cpp", "#include \"shell/ui/comandos_principal.h\"\n#include \"shell/ui/a.h\"\n"},
          {"shell/ui/a.cpp", "#include \"shell/ui/frmPrincipal.h\"\n"},
          {"shell/ui/comandos_principal.h", ""},
          {"shell/ui/frmPrincipal.h", ""},
          {"shell/ui/a.h", ""}},
         "shell/ui/a: include circle of shell/ui/a, shell/ui/comandos_principal, shell/ui/frmPrincipal"},
    };
    const QSet<QString> widgets = widgetHeaders(qtIncludeDirs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const Fichero& f : c.files) plant(dir, QString::fromUtf8(f.path), QString::fromUtf8(f.text));
        const QStringList found = layeringViolations(dir.path(), widgets);
        // The whole report is compared, so the planted files must break no other rule.
        EXPECT_EQ(found, c.circle ? QStringList{QString::fromUtf8(c.circle)} : QStringList{})
            << found.join(QLatin1Char('\n')).toStdString();
    }
}
