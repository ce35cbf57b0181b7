#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "shell/text/error.h"

// The named-query catalogue: query name ("[Consulta Linea DG]") to the text of one SQL statement, kept in the
// resource "shell/queries.sql". Texts carry the marks {u} (user code) and {r} (the region's community code);
// Funciones::DameConsulta fills them in.
class QueryCatalog {
public:
    // The catalogue of the program's resources, read once.
    static const QueryCatalog& instance();
    // A catalogue read from text in the resource's form: a line "-- [Name]" starts each entry, the lines up to
    // the next such line are its text (none for an empty text).
    static QueryCatalog fromText(const QString& text);

    int size() const { return names_.size(); }
    // Names in file order.
    const QStringList& names() const { return names_; }
    // Names that appeared more than once (the later text is ignored).
    const QStringList& duplicates() const { return duplicates_; }

    bool contains(const QString& exactName) const { return texts_.contains(exactName); }
    // Stored text of an exact name, marks left in place; empty for a name without entry.
    QString text(const QString& exactName) const { return texts_.value(exactName); }

    // Brackets the name in place where a bracket is missing, then finds its entry: exact match, or one of the
    // letter-case forms callers use. Marks are left in place; empty text when nothing matches.
    QString lookup(QString& name) const;

    // "Fechas de diagnostico" -> "[Fechas de diagnostico]"; "" -> "[]".
    static void normaliseName(QString& name);

private:
    QStringList names_;
    QStringList duplicates_;
    QHash<QString, QString> texts_;
};

namespace Funciones {

// A named query without text (a name the catalogue does not hold, or an empty entry).
Error ConsultaSinTexto();

// Text of a named query: brackets the caller's name in place, finds its entry (exact name, or one of the
// letter-case forms callers use) and fills in {u} with the user's code and {r} with the region's community code
// (the setting when none is given). Empty for a name without entry, an entry with an empty text, or codes that
// are not plain letters and digits.
QString DameConsulta(QString& nombre, const QString& usuario, const QString& region = QString());

}  // namespace Funciones
