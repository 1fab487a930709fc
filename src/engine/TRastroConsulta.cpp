/*
 * Writes a query's text and parameter values to a file in the SQL subfolder of the trace folder.
 * Gravar settles the folder first, builds the whole content in memory and then swaps the file in
 * one step, using DataCurta for the date values. A folder that is a link others can write to, or a
 * failed write, throws.
 */
#include "TRastroConsulta.h"

#include "core/TErro.h"
#include "core/Windows1252.h"
#include "settings/GravarPorTroca.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

namespace {
const QString crlf = QStringLiteral("\r\n");
} // namespace

QString TRastroConsulta::DataCurta(const TDataHora& data)
{
    const QLocale local;
    QString texto = local.toString(data.data(), QLocale::ShortFormat);
    if (data.hora() != QTime(0, 0)) {
        // The long time format, without the time zone that Qt's long format adds.
        QString formato = local.timeFormat(QLocale::LongFormat);
        // Drops each run of t with the blanks before it: "HH:mm:ss t" becomes "HH:mm:ss".
        formato.remove(QRegularExpression(QStringLiteral("\\s*t+")));
        texto += u' ' + local.toString(data.hora(), formato.trimmed());
    }
    return texto;
}

void TRastroConsulta::Gravar(const TConsultaSql& consulta, const QString& pastaTrace)
{
    const QString pasta = QDir(pastaTrace).filePath(QStringLiteral("SQL"));
    // Checked before mkpath, so that no folder is created by way of such a link.
    if (const auto alvo = LinkParaPastaDeOutros(pasta))
        throw TErro(QStringLiteral("A pasta de rastreamento %1 é um link para %2, onde outros usuários podem gravar: "
                                   "o rastreamento da consulta não foi gravado.")
                        .arg(QDir::toNativeSeparators(pasta), QDir::toNativeSeparators(*alvo)));
    if (!QDir().mkpath(pasta))
        return;
    // Queries without a name share one file, each replacing the last.
    const QString nome = consulta.nome().isEmpty() ? QStringLiteral("temp") : consulta.nome();
    QString conteudo;
    for (const QString& linha : consulta.linhas())
        conteudo += linha + crlf;
    conteudo += crlf;
    if (!consulta.parametros().empty()) {
        conteudo += crlf + crlf + QStringLiteral("Parametros usados na consulta: ") + crlf;
        // A value of none of the three types below leaves only its name and the colon.
        for (const auto& [n, v] : consulta.parametros()) {
            QString valor;
            if (const auto* d = std::get_if<TDataHora>(&v))
                valor = DataCurta(*d);
            else if (const auto* t = std::get_if<QString>(&v))
                valor = *t;
            else if (const auto* i = std::get_if<qint64>(&v))
                valor = QString::number(*i);
            conteudo += n + QStringLiteral(": ") + valor + crlf;
        }
    }
    // A new file renamed over the old one: a link left in the folder is replaced, never written through.
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".sql"));
    if (const TResultado<void> gravado = GravarPorTroca(arquivo, Windows1252::codificar(conteudo)); !gravado)
        throw TErro(QStringLiteral("Não foi possível gravar o arquivo de rastreamento da consulta %1: %2")
                        .arg(QDir::toNativeSeparators(arquivo), gravado.falha().texto));
}
