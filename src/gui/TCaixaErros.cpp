/*
 * Passes the error reporter's signals on to the notice band and adds the repeat count to the text.
 */
#include "TCaixaErros.h"

#include "gui/TFaixaAvisos.h"

#include <QLocale>

TCaixaErros::TCaixaErros(TRelatorErros& erros, TFaixaAvisos& faixa)
    : m_erros(erros)
    , m_faixa(faixa)
{
    m_erros.apresentarNaTela();
    connect(&m_erros, &TRelatorErros::exibir, this, &TCaixaErros::mostrar);
    connect(&m_erros, &TRelatorErros::fechar, this, [this] { m_faixa.esconderErro(); });
}

void TCaixaErros::mostrar(TRelatorErros::Tipo tipo)
{
    m_tipo = tipo;
    QString texto = m_erros.textoAtual();
    // A first report shows its text alone; the extra line starts at the second.
    if (m_erros.repeticoes() > 1)
        texto += QStringLiteral("\nOcorreu %1 vezes desde %2.")
                     .arg(m_erros.repeticoes())
                     .arg(QLocale().toString(m_erros.desde(), QLocale::ShortFormat));
    m_faixa.mostrarErro(texto, tipo == TRelatorErros::Tipo::Aviso, m_erros.repeticoes() > 1);
}

bool TCaixaErros::exibindo() const
{
    return m_faixa.exibindoErro();
}

QString TCaixaErros::texto() const
{
    return m_faixa.textoErro();
}

void TCaixaErros::dispensar()
{
    // With no notice showing, the reporter is not told of a dismissal, which would restart its
    // count.
    if (!m_faixa.exibindoErro())
        return;
    m_faixa.esconderErro();
    m_erros.dispensado();
}
