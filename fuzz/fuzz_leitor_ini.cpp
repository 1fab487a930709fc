// Arbitrary bytes as the settings file: read by TLeitorIni from memory and by TParametros from a
// file on disk. Besides the sanitizers' faults, any broken rule below aborts with the rule's name.
// The model of the reader is written independently of TLeitorIni; only the decoding of the bytes
// (UTF-16 after its mark; past a UTF-8 mark, UTF-8 when valid, Windows-1252 otherwise) repeats the
// reader's rule, as it is not under test here.

#include "core/TDataHora.h"
#include "settings/TLeitorIni.h"
#include "settings/TListaItens.h"
#include "settings/TParametros.h"
#include "core/Windows1252.h"

#include <QDate>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace {
constexpr int limiteValor = 2047;
// Checking every entry is quadratic in the number of lines; the first ones are enough.
constexpr qsizetype entradasVerificadas = 32;

// The detail is built only when the rule is broken: most inputs pass, and speed is coverage.
template<typename Detalhe = QString (*)()>
void exigir(
    bool condicao, const char* regra, Detalhe detalhe = [] { return QString(); })
{
    if (condicao)
        return;
    std::fprintf(stderr, "Regra violada: %s\n%s\n", regra, qUtf8Printable(QString(detalhe()).left(400)));
    std::abort();
}

QString mostrar(const std::optional<QString>& valor)
{
    return valor ? u'"' + *valor + u'"' : QStringLiteral("(ausente)");
}

QString mostrar(const std::optional<int>& valor)
{
    return valor ? QString::number(*valor) : QStringLiteral("(nenhum)");
}

// What the program accepts as a whole number: optional sign, "$" or "0x" for hexadecimal,
// digits only, inside 32 bits; blanks around it do not count.
std::optional<int> inteiroEsperado(const QString& texto)
{
    qsizetype i = 0;
    qsizetype fim = texto.size();
    while (i < fim && texto.at(i).isSpace())
        ++i;
    while (fim > i && texto.at(fim - 1).isSpace())
        --fim;
    bool negativo = false;
    if (i < fim && (texto.at(i) == u'-' || texto.at(i) == u'+'))
        negativo = texto.at(i++) == u'-';
    int base = 10;
    if (i < fim && texto.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < fim && texto.at(i) == u'0' && (texto.at(i + 1) == u'x' || texto.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == fim)
        return std::nullopt;
    // Saturated far above 32 bits, so that long runs of digits cannot overflow here.
    constexpr qint64 teto = qint64(1) << 40;
    qint64 valor = 0;
    for (; i < fim; ++i) {
        const char16_t c = texto.at(i).unicode();
        int digito = 0;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        else
            return std::nullopt;
        valor = std::min(valor * base + digito, teto);
    }
    if (negativo)
        valor = -valor;
    if (valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(valor);
}

QString decodificar(const QByteArray& bytes, bool* nulos = nullptr)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(
            bytes.at(0) == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        const QString texto = utf16.decode(bytes.mid(2));
        if (nulos)
            *nulos = texto.contains(QChar(0));
        return texto;
    }
    const QByteArray resto = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (nulos)
        *nulos = resto.contains('\0');
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(resto);
    return utf8.hasError() ? Windows1252::decodificar(resto) : texto;
}

struct EntradaModelo
{
    QString secao;
    QString chave;
    QString valor;
};

struct Modelo
{
    std::vector<EntradaModelo> entradas;
    QStringList secoes;
    qsizetype ignoradas = 0;
    bool defeito = false;
};

QStringView aparar(QStringView s)
{
    while (!s.isEmpty() && s.front().isSpace())
        s = s.mid(1);
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// The INI rules as the settings file's documentation states them: lines end at LF; blank lines
// and lines starting with ';' or '#' are skipped; "[name" up to the first ']' opens a section;
// "key=value" counts inside a section only; any other line is skipped and counted; blanks around
// names and values go, then one pair of matching enclosing quotes when no other quote of that
// kind is inside; values are cut to 2,047 characters. NUL characters (not the zero bytes of
// UTF-16) mark the content as no settings file at all.
Modelo modelar(const QByteArray& bytes)
{
    Modelo modelo;
    const QString texto = decodificar(bytes, &modelo.defeito);
    std::optional<QString> secao;
    qsizetype inicio = 0;
    while (inicio <= texto.size()) {
        qsizetype fimLinha = texto.indexOf(u'\n', inicio);
        if (fimLinha < 0)
            fimLinha = texto.size();
        const QStringView linha = aparar(QStringView(texto).mid(inicio, fimLinha - inicio));
        inicio = fimLinha + 1;
        if (linha.isEmpty() || linha.front() == u';' || linha.front() == u'#')
            continue;
        if (linha.front() == u'[') {
            QStringView nome = linha.mid(1);
            const qsizetype fecha = nome.indexOf(u']');
            if (fecha >= 0)
                nome = nome.left(fecha);
            secao = aparar(nome).toString();
            modelo.secoes << *secao;
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 1) {
            ++modelo.ignoradas;
            continue;
        }
        if (!secao)
            continue;
        QStringView valor = aparar(linha.mid(igual + 1));
        if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front()
            && !valor.mid(1, valor.size() - 2).contains(valor.front()))
            valor = valor.mid(1, valor.size() - 2);
        // Cut at 2047 units, one less where that would split a surrogate pair.
        qsizetype corte = std::min<qsizetype>(valor.size(), limiteValor);
        if (corte < valor.size() && QChar::isHighSurrogate(valor[corte - 1].unicode())
            && QChar::isLowSurrogate(valor[corte].unicode()))
            --corte;
        modelo.entradas.push_back({ *secao, aparar(linha.left(igual)).toString(), valor.left(corte).toString() });
    }
    return modelo;
}

bool mesmoNome(const EntradaModelo& a, const QString& secao, const QString& chave)
{
    return a.secao.compare(secao, Qt::CaseInsensitive) == 0 && a.chave.compare(chave, Qt::CaseInsensitive) == 0;
}

std::optional<QString> lerModelo(const Modelo& modelo, const QString& secao, const QString& chave)
{
    for (const EntradaModelo& e : modelo.entradas)
        if (mesmoNome(e, secao, chave))
            return e.valor;
    return std::nullopt;
}

void verificarInteiro(const QString& texto)
{
    const std::optional<int> lido = TLeitorIni::inteiroDoTexto(texto);
    const std::optional<int> esperado = inteiroEsperado(texto);
    exigir(lido == esperado, "inteiroDoTexto lê o número que as regras dão", [&] {
        return u'"' + texto + QStringLiteral("\": lido ") + mostrar(lido) + QStringLiteral(", esperado ")
            + mostrar(esperado);
    });
    if (lido)
        exigir(TLeitorIni::inteiroDoTexto(QString::number(*lido)) == lido, "inteiroDoTexto relê o que escreve",
            [&] { return QString::number(*lido); });
}

// lerInteiro gives the default, or the number that inteiroDoTexto reads in the stored value.
void verificarLerInteiro(const TLeitorIni& ini, const QString& secao, const QString& chave)
{
    const std::optional<QString> texto = ini.ler(secao, chave);
    const std::optional<int> numero = texto ? TLeitorIni::inteiroDoTexto(*texto) : std::nullopt;
    for (const int padrao : { -1, 30, std::numeric_limits<int>::min() }) {
        const int lido = ini.lerInteiro(secao, chave, padrao);
        exigir(lido == numero.value_or(padrao), "lerInteiro dá o número do valor, ou o padrão", [&] {
            return QStringLiteral("[%1] %2=%3: lido %4, padrão %5")
                .arg(secao, chave, mostrar(texto))
                .arg(lido)
                .arg(padrao);
        });
    }
}

void verificarLeitor(const QByteArray& bytes, const TLeitorIni& ini)
{
    const Modelo modelo = modelar(bytes);
    exigir(ini.defeito().isEmpty() == !modelo.defeito, "o defeito aparece quando há caracteres nulos",
        [&] { return ini.defeito().isEmpty() ? QStringLiteral("sem defeito") : ini.defeito(); });
    exigir(ini.linhasIgnoradas().size() == modelo.ignoradas, "cada linha que não é INI é pulada e contada", [&] {
        return QStringLiteral("%1 puladas, esperadas %2").arg(ini.linhasIgnoradas().size()).arg(modelo.ignoradas);
    });
    for (const QString& nome : { QStringLiteral("BANCO_DADOS"), QStringLiteral("CONFIG") })
        exigir(ini.temSecao(nome) == modelo.secoes.contains(nome, Qt::CaseInsensitive), "a seção é vista",
            [&] { return nome; });
    const qsizetype conferidas = std::min<qsizetype>(qsizetype(modelo.entradas.size()), entradasVerificadas);
    for (qsizetype i = 0; i < conferidas; ++i) {
        const EntradaModelo& e = modelo.entradas[size_t(i)];
        const std::optional<QString> lido = ini.ler(e.secao, e.chave);
        const std::optional<QString> esperado = lerModelo(modelo, e.secao, e.chave);
        exigir(lido == esperado, "ler dá o primeiro valor da chave na seção", [&] {
            return QStringLiteral("[%1] %2: lido %3, esperado %4")
                .arg(e.secao, e.chave, mostrar(lido), mostrar(esperado));
        });
        exigir(lido->size() <= limiteValor, "nenhum valor passa de 2047 caracteres",
            [&] { return QString::number(lido->size()); });
        verificarInteiro(*lido);
        verificarLerInteiro(ini, e.secao, e.chave);
    }
}

qint64 diasUteisAte(qint64 diaJuliano)
{
    // Julian day 0 was a Monday; counts the business days of the days 0 .. diaJuliano - 1.
    const qint64 semanas = diaJuliano >= 0 ? diaJuliano / 7 : -((-diaJuliano + 6) / 7);
    return 5 * semanas + std::min<qint64>(diaJuliano - 7 * semanas, 5);
}

// The business days (Monday to Friday) after `a` up to and including `b`.
qint64 diasUteisEntre(QDate a, QDate b)
{
    return diasUteisAte(b.toJulianDay() + 1) - diasUteisAte(a.toJulianDay() + 1);
}

// Moving `dias` business days from `base` lands on a weekday with exactly that many business
// days passed over; no move at all for 0 or fewer.
void verificarMovimento(int dias, bool avancar, TDataHora base, TDataHora resultado)
{
    exigir(resultado.hora() == base.hora(), "a janela guarda a hora do dia");
    if (dias <= 0) {
        exigir(resultado == base, "zero dias úteis ou menos devolvem a data base");
        return;
    }
    const QDate de = base.data();
    const QDate ate = resultado.data();
    exigir(
        ate.isValid() && resultado.diaUtil(), "a janela acaba num dia útil", [&] { return ate.toString(Qt::ISODate); });
    // Forward the days after the base count, up to the result; backward the result itself counts.
    const qint64 contados = avancar ? diasUteisEntre(de, ate) : diasUteisEntre(ate.addDays(-1), de.addDays(-1));
    exigir((avancar ? de < ate : ate < de) && contados == dias, "a janela tem os dias úteis pedidos", [&] {
        return QStringLiteral("%1 dias de %2 a %3, contados %4")
            .arg(dias)
            .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate))
            .arg(contados);
    });
}

void verificarJanela(const TParametros& p, TDataHora base)
{
    verificarMovimento(p.NUM_DIAS_ANTES_DATABASE, false, base, p.DataInicial(base));
    verificarMovimento(p.NUM_DIAS_APOS_DATABASE, true, base, p.DataFinal(base));
}

void verificarParametros(const QByteArray& bytes, const TLeitorIni& ini, const QString& caminho)
{
    QFile arquivo(caminho);
    exigir(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && arquivo.write(bytes) == bytes.size(),
        "o arquivo temporário foi gravado", [&] { return caminho; });
    arquivo.close();
    const TParametros p(caminho);

    const QString banco = QStringLiteral("BANCO_DADOS");
    const QString config = QStringLiteral("CONFIG");
    const bool semSecao = !ini.temSecao(QStringLiteral("BANCO_DADOS")) && !ini.temSecao(QStringLiteral("CONFIG"));
    exigir(p.ErroDoArquivo().isEmpty() == (ini.defeito().isEmpty() && !semSecao),
        "o arquivo só é recusado por caracteres nulos ou sem [BANCO_DADOS] nem [CONFIG]",
        [&] { return p.ErroDoArquivo(); });
    exigir(p.PATH == ini.lerTexto(banco, QStringLiteral("PATH"), QStringLiteral("ERRO")), "PATH é o lido");
    for (const QString* texto : { &p.PATH, &p.GRUPO_MPRIMA, &p.SUBGRUPO_MPRIMA, &p.TIPO_SERVICO, &p.TERCEIROS,
             &p.SETORES, &p.APENAS_PEDIDOS_AMOSTRA })
        exigir(texto->size() <= limiteValor, "nenhum valor passa de 2047 caracteres",
            [&] { return QString::number(texto->size()); });

    const struct
    {
        const QString& secao;
        QString chave;
        int valor;
        int padrao;
        bool intervalo;
        bool dias;
    } inteiros[] = {
        { banco, QStringLiteral("CHAVE"), p.CHAVE, -1, false, false },
        { config, QStringLiteral("NUM_DIAS_ANTES_DATABASE"), p.NUM_DIAS_ANTES_DATABASE, 0, false, true },
        { config, QStringLiteral("NUM_DIAS_APOS_DATABASE"), p.NUM_DIAS_APOS_DATABASE, 0, false, true },
        { config, QStringLiteral("TEMPO_ATUALIZACAO"), p.TEMPO_ATUALIZACAO, 0, true, false },
        { config, QStringLiteral("TEMPO_ATUALIZACAO_CONSULTA"), p.TEMPO_ATUALIZACAO_CONSULTA, 30, true, false },
    };
    // One warning for the skipped lines, one per unusable or clamped value, one for empty list items.
    qsizetype avisos = ini.linhasIgnoradas().isEmpty() ? 0 : 1;
    for (const auto& i : inteiros) {
        const std::optional<QString> texto = ini.ler(i.secao, i.chave);
        const std::optional<int> numero = texto ? inteiroEsperado(*texto) : std::nullopt;
        const int lido = numero.value_or(i.padrao);
        const int esperado = i.dias ? std::clamp(lido, 0, 366) : lido;
        exigir(i.valor == esperado, "o inteiro é o lido (os dias úteis entre 0 e 366), ou o padrão",
            [&] { return i.chave + u'=' + mostrar(texto) + QStringLiteral(" deu ") + QString::number(i.valor); });
        verificarLerInteiro(ini, i.secao, i.chave);
        if (texto && !numero)
            ++avisos;
        if (i.intervalo && (i.valor < 0 || i.valor > TParametros::segundosMaximos))
            ++avisos;
        if (esperado != lido)
            ++avisos;
    }
    if (TListaItens::TemItensVaziosEntreItens(p.SETORES))
        ++avisos;
    exigir(p.Avisos().size() == avisos, "um aviso por valor inutilizável", [&] {
        return QStringLiteral("%1 avisos, esperados %2: ").arg(p.Avisos().size()).arg(avisos) + p.Avisos().join(u'|');
    });

    // The reporting window over whatever counts the file gives, from a weekday and from a weekend.
    const TDataHora quarta = TDataHora::deDataHora(QDateTime(QDate(2026, 12, 16), QTime(13, 45, 10, 5)));
    verificarJanela(p, quarta);
    verificarJanela(p, quarta.somarDias(3));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static const QTemporaryDir pasta;
    static const QString caminho = pasta.filePath(QStringLiteral("Varquelin.ini"));

    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const TLeitorIni ini(bytes);
    verificarLeitor(bytes, ini);
    // The bytes as a single value, the way a key's text reaches the number reader.
    verificarInteiro(decodificar(bytes.left(64)));
    verificarParametros(bytes, ini, caminho);
    return 0;
}
