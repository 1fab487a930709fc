/*
 * Shows the error reporter's current message in a single message box that is created on first use
 * and then reused. The reporter's signals drive it: one fills and shows the box, the other closes
 * it, and the box's own end is reported back. m_telaLigada decides whether a filled box also
 * becomes visible.
 */
#include "TCaixaErros.h"

#include <QLabel>
#include <QLocale>
#include <QMessageBox>

TCaixaErros::TCaixaErros(TRelatorErros& erros, QWidget* janela)
    : m_erros(erros)
    , m_janela(janela)
{
    m_erros.apresentarNaTela();
    connect(&m_erros, &TRelatorErros::exibir, this, &TCaixaErros::mostrar);
    connect(&m_erros, &TRelatorErros::fechar, this, [this] {
        if (m_caixa)
            m_caixa->close();
    });
}

TCaixaErros::~TCaixaErros()
{
    // The box is a child of the window, which may have deleted it already; the QPointer is null
    // then.
    if (m_caixa)
        delete m_caixa.data();
}

void TCaixaErros::mostrar(TRelatorErros::Tipo tipo)
{
    if (!m_caixa) {
        m_caixa = new QMessageBox(m_janela);
        m_caixa->setWindowTitle(QStringLiteral("Varquelin"));
        m_caixa->setStandardButtons(QMessageBox::Ok);
        m_caixa->setWindowModality(Qt::NonModal);
        // Messages carry texts of the database and of the settings file: never markup.
        m_caixa->setTextFormat(Qt::PlainText);
        // Connected once per box, as the box is reused; hide() does not emit finished, so hiding
        // it for the night does not count as a dismissal.
        connect(m_caixa, &QMessageBox::finished, &m_erros, &TRelatorErros::dispensado);
    }
    m_caixa->setIcon(tipo == TRelatorErros::Tipo::Aviso ? QMessageBox::Warning : QMessageBox::Critical);
    m_caixa->setText(m_erros.textoAtual());
    if (m_erros.repeticoes() > 1)
        m_caixa->setInformativeText(QStringLiteral("Ocorreu %1 vezes desde %2.")
                                        .arg(m_erros.repeticoes())
                                        .arg(QLocale().toString(m_erros.desde(), QLocale::ShortFormat)));
    else
        m_caixa->setInformativeText(QString());
    // The box's text format does not reach this label, which Qt creates only when the informative
    // text is not empty. So it is looked up after the text is set, and again at each message.
    if (auto* informativo = m_caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informativo->setTextFormat(Qt::PlainText);
    if (m_telaLigada) {
        m_caixa->show();
        m_caixa->raise();
    }
}

void TCaixaErros::definirTelaLigada(bool ligada)
{
    // Stored even without a box, so that one created later stays hidden while the screen is off.
    m_telaLigada = ligada;
    if (!m_caixa)
        return;
    if (!ligada) {
        m_caixa->hide();
    } else if (m_erros.exibindo()) {
        m_caixa->show();
        m_caixa->raise();
    }
}

QMessageBox* TCaixaErros::caixa() const
{
    return m_caixa;
}
