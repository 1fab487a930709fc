/*
 * Runs a prepared statement against one parameter buffer kept for its whole life. The constructor
 * asks the server for the layout of input and output and sets the parameters to null; definir
 * writes values into the buffer, and abrir or executar sends it within a transaction. SemNomes
 * belongs before the preparation: it replaces named parameters with question marks and lists the
 * names in the same order, which is how a name later finds its positions.
 */
#include "TComandoFb.h"

#include "TAnexoFb.h"
#include "TColunaFb.h"
#include "TCursorFb.h"
#include "TErroFb.h"
#include "TStatusFb.h"
#include "TTransacaoFb.h"

namespace {
// Wider than what may begin a parameter's name, which is a letter or an underscore only.
bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

TComandoFb::TComandoFb(std::shared_ptr<TAnexoFb> anexo, Firebird::IStatement* comando, QStringList nomes)
    : m_comando(std::move(anexo), comando)
    , m_nomes(std::move(nomes))
{
    // Should anything here fail, the members let go of what was already taken.
    TAnexoFb& dono = m_comando.anexo();
    TStatusFb st(&dono);
    m_entrada.reset(m_comando->getInputMetadata(&st));
    m_saida.reset(m_comando->getOutputMetadata(&st));
    std::vector<TColunaFb> entrada = TColunaFb::doMetadado(m_entrada.get(), dono);
    // The names stand in the order of the question marks, so each index is the same parameter in
    // both lists. They replace the server's names so that error messages show what the statement's
    // author wrote; without names the server's stay.
    for (qsizetype i = 0; i < m_nomes.size() && i < static_cast<qsizetype>(entrada.size()); ++i)
        entrada[static_cast<size_t>(i)].nome = m_nomes.at(i);
    m_colunasEntrada = std::make_shared<const std::vector<TColunaFb>>(std::move(entrada));
    // Shared and constant because abrir passes the same list to each cursor it opens.
    m_colunasSaida = std::make_shared<const std::vector<TColunaFb>>(TColunaFb::doMetadado(m_saida.get(), dono));
    // The offsets in m_colunasEntrada point into this buffer, so its size must stay the message
    // length the server gave.
    m_bufferEntrada.assign(m_entrada->getMessageLength(&st), 0);
    // Every parameter starts as NULL.
    for (const TColunaFb& c : *m_colunasEntrada)
        c.escrever(m_bufferEntrada.data(), std::monostate {});
}

int TComandoFb::parametros() const
{
    return static_cast<int>(m_colunasEntrada->size());
}

int TComandoFb::bytesDosParametros() const
{
    return static_cast<int>(m_bufferEntrada.size());
}

void TComandoFb::definir(int indice, const TValorFb& valor)
{
    // Indices count from 0, but the message counts from 1: index 2 is reported as parameter 3.
    if (indice < 0 || indice >= parametros())
        throw TErroFb(QStringLiteral("O comando não tem o parâmetro %1.").arg(indice + 1), {});
    (*m_colunasEntrada)[static_cast<size_t>(indice)].escrever(m_bufferEntrada.data(), valor);
}

void TComandoFb::definir(const QString& nome, const TValorFb& valor)
{
    bool achou = false;
    // Goes on after a match, because a name written twice in the statement has two question marks
    // and both need the value.
    for (qsizetype i = 0; i < m_nomes.size(); ++i) {
        if (m_nomes.at(i) == nome) {
            definir(static_cast<int>(i), valor);
            achou = true;
        }
    }
    // A misspelt name would silently send NULL.
    if (!achou)
        throw TErroFb(QStringLiteral("O comando não tem o parâmetro :%1.").arg(nome), {});
}

TCursorFb TComandoFb::abrir(TTransacaoFb& transacao)
{
    TStatusFb st(&m_comando.anexo());
    // Counted before the call, so a statement that fails counts as well.
    ++m_comando.anexo().comandos;
    Firebird::IResultSet* cursor
        = m_comando->openCursor(&st, transacao.interface(), m_entrada.get(), m_bufferEntrada.data(), m_saida.get(), 0);
    return TCursorFb(m_comando.anexoCompartilhado(), cursor, m_saida.get(), m_colunasSaida);
}

void TComandoFb::executar(TTransacaoFb& transacao)
{
    TStatusFb st(&m_comando.anexo());
    ++m_comando.anexo().comandos;
    // A statement may still return values, as one with RETURNING does; they need a place to be
    // written and are dropped when the method ends.
    std::vector<unsigned char> saida(m_saida->getMessageLength(&st));
    m_comando->execute(
        &st, transacao.interface(), m_entrada.get(), m_bufferEntrada.data(), m_saida.get(), saida.data());
}

// Copies the text piece by piece and looks for parameters only outside quotes and comments. "a =
// :x AND b = ':y'" gives "a = ? AND b = ':y'" and the single name x. A repeated name is listed
// each time it appears.
std::pair<QString, QStringList> TComandoFb::SemNomes(const QString& sql)
{
    QString resultado;
    QStringList nomes;
    resultado.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A quoted literal or name: a doubled quote stays inside it.
            qsizetype fim = i + 1;
            while (fim < n) {
                if (sql.at(fim) == c) {
                    // Two quotes in a row do not close the literal; both are skipped and the
                    // search goes on.
                    if (fim + 1 < n && sql.at(fim + 1) == c) {
                        fim += 2;
                        continue;
                    }
                    break;
                }
                ++fim;
            }
            // Takes in the closing quote; the limit matters when the literal is never closed and
            // fim is already at the end.
            fim = std::min(fim + 1, n);
            resultado += sql.mid(i, fim - i);
            i = fim;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype fim = sql.indexOf(u'\n', i);
            // The line break is left for the next round, which copies it as an ordinary character;
            // a comment on the last line runs to the end of the text.
            fim = fim < 0 ? n : fim;
            resultado += sql.mid(i, fim - i);
            i = fim;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            fim = fim < 0 ? n : fim + 2;
            resultado += sql.mid(i, fim - i);
            i = fim;
        } else if (c == u':' && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')
            && (i == 0 || !letraDeNome(sql.at(i - 1)))) {
            // Reached only when a letter or underscore follows the colon and no name character
            // comes before it, so the colons in "a:b" and "1:10" are copied as they are.
            qsizetype fim = i + 1;
            while (fim < n && letraDeNome(sql.at(fim)))
                ++fim;
            // The name goes without its colon and in the case it was written, which definir must
            // match exactly.
            nomes << sql.mid(i + 1, fim - i - 1);
            resultado += u'?';
            i = fim;
        } else {
            resultado += c;
            ++i;
        }
    }
    return { resultado, nomes };
}
