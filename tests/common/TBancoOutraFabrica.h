#pragma once

#include "firebird/TConexaoFb.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

/// A fresh database of the second factory's schema (db/outra-fabrica.sql), whose only common ground
/// with ours is what the dashboard's statements name. The rows are written for db/schema.sql and
/// turned into that factory's by db/outra-fabrica.sed, as the demo's are.
class TBancoOutraFabrica
{
public:
    /// `conjunto`: the database's default set; `sql`: UTF-8 statements written for db/schema.sql.
    TBancoOutraFabrica(const QString& conjunto, const QString& sql);

    const QString& arquivo() const { return m_arquivo; }
    /// Attaches to the file through the embedded engine, in `conjunto` (empty: the program's choice).
    std::unique_ptr<TConexaoFb> abrir(const QString& conjunto = {}) const;

private:
    QTemporaryDir m_pasta;
    QString m_arquivo;
};
