#include "TComandoFb.h"

#include "TAnexoFb.h"
#include "TColunaFb.h"
#include "TCursorFb.h"
#include "TErroFb.h"
#include "TTransacaoFb.h"

namespace {
bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

TComandoFb::TComandoFb(std::shared_ptr<TAnexoFb> anexo, Firebird::IStatement* comando, QStringList nomes)
    : m_anexo(std::move(anexo))
    , m_comando(comando)
    , m_nomes(std::move(nomes))
{
    try {
        TStatusFb st;
        m_entrada = m_comando->getInputMetadata(st.w());
        st.verificar(*m_anexo);
        m_saida = m_comando->getOutputMetadata(st.w());
        st.verificar(*m_anexo);
        std::vector<TColunaFb> entrada = TColunaFb::doMetadado(m_entrada, *m_anexo);
        for (qsizetype i = 0; i < m_nomes.size() && i < static_cast<qsizetype>(entrada.size()); ++i)
            entrada[static_cast<size_t>(i)].nome = m_nomes.at(i);
        m_colunasEntrada = std::make_shared<const std::vector<TColunaFb>>(std::move(entrada));
        m_colunasSaida = std::make_shared<const std::vector<TColunaFb>>(TColunaFb::doMetadado(m_saida, *m_anexo));
        m_bufferEntrada.assign(m_entrada->getMessageLength(st.w()), 0);
        st.verificar(*m_anexo);
        // Every parameter starts as NULL.
        for (const TColunaFb& c : *m_colunasEntrada)
            c.escrever(m_bufferEntrada.data(), std::monostate {});
    } catch (...) {
        largar();
        throw;
    }
}

TComandoFb::TComandoFb(TComandoFb&& outro) noexcept
    : m_anexo(std::move(outro.m_anexo))
    , m_comando(std::exchange(outro.m_comando, nullptr))
    , m_entrada(std::exchange(outro.m_entrada, nullptr))
    , m_saida(std::exchange(outro.m_saida, nullptr))
    , m_colunasEntrada(std::move(outro.m_colunasEntrada))
    , m_colunasSaida(std::move(outro.m_colunasSaida))
    , m_bufferEntrada(std::move(outro.m_bufferEntrada))
    , m_nomes(std::move(outro.m_nomes))
{
}

TComandoFb& TComandoFb::operator=(TComandoFb&& outro) noexcept
{
    if (this != &outro) {
        largar();
        m_anexo = std::move(outro.m_anexo);
        m_comando = std::exchange(outro.m_comando, nullptr);
        m_entrada = std::exchange(outro.m_entrada, nullptr);
        m_saida = std::exchange(outro.m_saida, nullptr);
        m_colunasEntrada = std::move(outro.m_colunasEntrada);
        m_colunasSaida = std::move(outro.m_colunasSaida);
        m_bufferEntrada = std::move(outro.m_bufferEntrada);
        m_nomes = std::move(outro.m_nomes);
    }
    return *this;
}

TComandoFb::~TComandoFb()
{
    largar();
}

void TComandoFb::largar() noexcept
{
    if (m_entrada)
        m_entrada->release();
    if (m_saida)
        m_saida->release();
    m_entrada = m_saida = nullptr;
    if (m_anexo)
        LargarHandle(*m_anexo, m_comando, [](Firebird::IStatement* c, TStatusFb& st) { c->free(st.w()); });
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
    if (indice < 0 || indice >= parametros())
        throw TErroFb(QStringLiteral("O comando não tem o parâmetro %1.").arg(indice + 1), {});
    (*m_colunasEntrada)[static_cast<size_t>(indice)].escrever(m_bufferEntrada.data(), valor);
}

void TComandoFb::definir(const QString& nome, const TValorFb& valor)
{
    bool achou = false;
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
    TStatusFb st;
    ++m_anexo->comandos;
    Firebird::IResultSet* cursor
        = m_comando->openCursor(st.w(), transacao.interface(), m_entrada, m_bufferEntrada.data(), m_saida, 0);
    st.verificar(*m_anexo);
    return TCursorFb(m_anexo, cursor, m_saida, m_colunasSaida);
}

void TComandoFb::executar(TTransacaoFb& transacao)
{
    TStatusFb st;
    ++m_anexo->comandos;
    std::vector<unsigned char> saida(m_saida->getMessageLength(st.w()));
    st.verificar(*m_anexo);
    m_comando->execute(st.w(), transacao.interface(), m_entrada, m_bufferEntrada.data(), m_saida, saida.data());
    st.verificar(*m_anexo);
}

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
                    if (fim + 1 < n && sql.at(fim + 1) == c) {
                        fim += 2;
                        continue;
                    }
                    break;
                }
                ++fim;
            }
            fim = std::min(fim + 1, n);
            resultado += sql.mid(i, fim - i);
            i = fim;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype fim = sql.indexOf(u'\n', i);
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
            qsizetype fim = i + 1;
            while (fim < n && letraDeNome(sql.at(fim)))
                ++fim;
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
