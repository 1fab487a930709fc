/*
 * Decodes a settings file's bytes and splits them into entries once, in the constructor; later
 * calls only search what it stored. Repeated keys stay in m_entradas, and procurar, which the
 * value lookups go through, returns the first match, so the order of the entries decides which
 * value wins. Content with NULs is still parsed, so a caller has to ask defeito() to learn of it.
 */
#include "TLeitorIni.h"

#include "LerArquivoComum.h"
#include "core/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

namespace {
struct TTextoLido
{
    QString texto;
    bool nulos = false;
};

} // namespace

/// UTF-16 after its byte-order mark; otherwise, past a UTF-8 mark, UTF-8 when valid, else Windows-1252.
static TTextoLido decodificar(const QByteArray& bytes)
{
    const bool utf16le = bytes.startsWith("\xFF\xFE");
    if (utf16le || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(
            utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        QString texto = utf16.decode(QByteArrayView(bytes).sliced(2));
        // NULs are sought in the decoded text, because in UTF-16 plain letters carry a zero byte
        // of their own ("A" is 41 00).
        const bool nulos = texto.contains(QChar(0));
        return { std::move(texto), nulos };
    }
    const QByteArrayView resto
        = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(resto);
    // The error flag belongs to the decode just done, so it must be asked afterwards. One invalid
    // sequence sends the whole content to Windows-1252.
    if (utf8.hasError())
        texto = Windows1252::decodificar(resto.toByteArray());
    return { std::move(texto), resto.contains('\0') };
}

QString TLeitorIni::textoDoArquivo(const QByteArray& conteudo)
{
    // The NUL flag is dropped here; the text may still hold such characters.
    return decodificar(conteudo).texto;
}

namespace {

/// The first 2,047 characters; a character made of two UTF-16 units is never split.
QString cortar(const QString& valor)
{
    qsizetype tamanho = std::min<qsizetype>(valor.size(), TLeitorIni::tamanhoMaximoValor);
    // If units 2046 and 2047 form a pair, a cut at 2,047 would keep only its first half, so the
    // value ends at 2,046.
    if (tamanho < valor.size() && tamanho > 0 && valor.at(tamanho - 1).isHighSurrogate()
        && valor.at(tamanho).isLowSurrogate())
        --tamanho;
    return valor.left(tamanho);
}

/// `"a","b"` keeps its quotes: they belong to the items inside, not to the value.
QString semAspas(QString valor)
{
    // Two characters are needed, or a lone quote would count as its own closing one.
    if (valor.size() >= 2) {
        const QChar primeiro = valor.front();
        if ((primeiro == u'"' || primeiro == u'\'') && valor.back() == primeiro
            && !QStringView(valor).mid(1, valor.size() - 2).contains(primeiro))
            return valor.mid(1, valor.size() - 2);
    }
    return valor;
}
} // namespace

TLeitorIni::TLeitorIni(const QByteArray& conteudo)
{
    const TTextoLido lido = decodificar(conteudo);
    if (lido.nulos)
        m_defeito = QStringLiteral("o arquivo contém bytes nulos (é um arquivo binário?)");
    QString secao;
    bool dentroDeSecao = false;
    int numero = 0;
    for (QStringView linha : QStringView(lido.texto).split(u'\n')) {
        // Blank lines and comments are counted too, so the number matches what an editor shows.
        ++numero;
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.front() == u';' || linha.front() == u'#')
            continue;
        if (linha.front() == u'[') {
            // Without a "]" the rest of the line is the name; text after a "]" is ignored.
            const qsizetype fim = linha.indexOf(u']');
            secao = (fim < 0 ? linha.mid(1) : linha.mid(1, fim - 1)).trimmed().toString();
            dentroDeSecao = true;
            m_secoes << secao;
            continue;
        }
        // The first "=" splits the line, so a value may hold others. A line starting with "=" has
        // no key and is listed as ignored.
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0) {
            m_linhasIgnoradas << QStringLiteral("linha %1: \"%2\"").arg(numero).arg(linha.left(60).toString());
            continue;
        }
        // A pair above the first section is dropped without being listed.
        if (!dentroDeSecao)
            continue;
        // Blanks go before the quotes do, so those inside the quotes survive; the cut comes last
        // and does not count the quotes.
        QString valor = semAspas(linha.mid(igual + 1).trimmed().toString());
        QString cortado = cortar(valor);
        m_entradas.push_back({ secao, linha.left(igual).trimmed().toString(), cortado,
            cortado.size() < valor.size() ? std::move(valor) : QString() });
    }
}

std::vector<std::pair<QString, QString>> TLeitorIni::chavesDaSecao(const QString& secao) const
{
    std::vector<std::pair<QString, QString>> chaves;
    // Comparing addresses keeps an entry only if it is the one procurar finds, which drops later
    // repeats, even under a second heading of the same name.
    for (const Entrada& e : m_entradas)
        if (e.secao.compare(secao, Qt::CaseInsensitive) == 0 && procurar(e.secao, e.chave) == &e)
            chaves.emplace_back(e.chave, e.valor);
    return chaves;
}

bool TLeitorIni::temSecao(const QString& secao) const
{
    return m_secoes.contains(secao, Qt::CaseInsensitive);
}

TLeitorIni TLeitorIni::doArquivo(const QString& caminho)
{
    const TResultado<QByteArray> lido = LerArquivoComum(caminho, tamanhoMaximoArquivo);
    // The reason for the failure is lost here: the result has no entries and an empty defeito().
    if (!lido)
        return {};
    return TLeitorIni(lido.valor());
}

const TLeitorIni::Entrada* TLeitorIni::procurar(const QString& secao, const QString& chave) const
{
    // The pointer leads into m_entradas, so it must not outlive this reader.
    for (const Entrada& e : m_entradas)
        if (e.secao.compare(secao, Qt::CaseInsensitive) == 0 && e.chave.compare(chave, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

std::optional<QString> TLeitorIni::ler(const QString& secao, const QString& chave) const
{
    if (const Entrada* e = procurar(secao, chave))
        return e->valor;
    return std::nullopt;
}

std::optional<QString> TLeitorIni::lerSemCorte(const QString& secao, const QString& chave) const
{
    if (const Entrada* e = procurar(secao, chave))
        return e->valorInteiro.isEmpty() ? e->valor : e->valorInteiro;
    return std::nullopt;
}

QString TLeitorIni::lerTexto(const QString& secao, const QString& chave, const QString& padrao) const
{
    // A key present with an empty value gives the empty text, not `padrao`.
    return ler(secao, chave).value_or(padrao);
}

int TLeitorIni::lerInteiro(const QString& secao, const QString& chave, int padrao) const
{
    const std::optional<QString> valor = ler(secao, chave);
    if (!valor)
        return padrao;
    return inteiroDoTexto(*valor).value_or(padrao);
}

std::optional<int> TLeitorIni::inteiroDoTexto(const QString& texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    // The sign comes before the base prefix: "-$1F" is -31, while "$-1F" is refused.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t.front() == u'-';
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    // Checked by hand so that toLongLong does not meet a second sign, blanks or another prefix,
    // which it could accept.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // The sign is applied in 64 bits, so -2147483648 passes although its positive half does not
    // fit an int. "$FFFFFFFF" is refused, not read as -1.
    const qlonglong comSinal = negativo ? -v : v;
    if (comSinal < std::numeric_limits<int>::min() || comSinal > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(comSinal);
}
