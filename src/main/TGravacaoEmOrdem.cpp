/*
 * Makes file contents in parallel and writes them in the order given. Adding a file queues its
 * path with a future and starts the task on the pool; the writer thread takes the front item,
 * waits for its bytes and writes them. m_trava guards the queue and the state flags, m_mudou wakes
 * both the adding and the writing side, and m_parar lets pool tasks skip work without the lock.
 */
#include "TGravacaoEmOrdem.h"

#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sched.h>

TGravacaoEmOrdem::TGravacaoEmOrdem(Gravacao gravar, int threads, int maximoEmCurso)
    : m_gravar(std::move(gravar))
    , m_maximo(std::max(1, maximoEmCurso))
{
    m_producao.setMaxThreadCount(std::max(1, threads));
    m_escritor = std::thread([this] { escrever(); });
}

TGravacaoEmOrdem::~TGravacaoEmOrdem()
{
    // Already joined after concluir or abandonar, so nothing is left to do then.
    if (m_escritor.joinable())
        abandonar();
}

int TGravacaoEmOrdem::nucleosDisponiveis()
{
    cpu_set_t nucleos;
    CPU_ZERO(&nucleos);
    if (::sched_getaffinity(0, sizeof nucleos, &nucleos) == 0)
        return std::max(1, CPU_COUNT(&nucleos));
    return std::max(1, QThread::idealThreadCount());
}

bool TGravacaoEmOrdem::adicionar(QString caminho, Producao produzir)
{
    std::unique_lock trava(m_trava);
    // The file being written has left the queue and is counted apart: with a maximum of 6, five
    // queued and one being written make the caller wait.
    m_mudou.wait(trava,
        [this] { return m_falhou || m_abandonado || m_fim || int(m_fila.size()) + (m_escrevendo ? 1 : 0) < m_maximo; });
    if (m_falhou || m_abandonado || m_fim)
        return false;
    // Shared because a packaged_task can only be moved, while the pool's std::function must be
    // copyable.
    auto tarefa = std::make_shared<std::packaged_task<std::optional<QByteArray>()>>(
        [produzir = std::move(produzir), parar = m_parar, nome = caminho]() -> std::optional<QByteArray> {
            // Given up: its bytes would never be written.
            if (parar->load())
                return std::nullopt;
            // An exception left in the future would be rethrown by get() on the writer thread and
            // end the process.
            try {
                return produzir();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "cannot make %s: %s\n", qPrintable(nome), e.what());
                return std::nullopt;
            }
        });
    m_fila.push_back({ std::move(caminho), tarefa->get_future().share() });
    trava.unlock();
    m_producao.start([tarefa] { (*tarefa)(); });
    m_mudou.notify_all();
    return true;
}

void TGravacaoEmOrdem::escrever()
{
    for (;;) {
        TItem item;
        {
            std::unique_lock trava(m_trava);
            m_mudou.wait(trava, [this] { return m_abandonado || m_fim || !m_fila.empty(); });
            // After concluir the queue is drained before leaving; after abandonar what remains is
            // ignored.
            if (m_abandonado || m_fila.empty())
                return;
            item = std::move(m_fila.front());
            m_fila.pop_front();
            m_escrevendo = true;
        }
        // The oldest file's bytes: its task was started before every later one, so it always ends.
        const std::optional<QByteArray>& conteudo = item.conteudo.get();
        // Runs without the lock, so files can be added during a slow encode or write. Missing
        // bytes count as a failure, like a failed write.
        const bool ok = conteudo && m_gravar(item.caminho, *conteudo);
        {
            const std::lock_guard trava(m_trava);
            m_escrevendo = false;
            // Given up while its bytes were awaited: their task may have seen the stop before it began,
            // which is no failure of the file.
            if (!conteudo && m_abandonado)
                return;
            if (!ok) {
                m_falhou = true;
                m_fila.clear();
                m_parar->store(true);
            }
        }
        m_mudou.notify_all();
        if (!ok)
            return;
    }
}

void TGravacaoEmOrdem::encerrar(bool abandonando)
{
    {
        const std::lock_guard trava(m_trava);
        m_fim = true;
        if (abandonando) {
            m_abandonado = true;
            m_fila.clear();
            m_parar->store(true);
        }
    }
    m_mudou.notify_all();
    // Join before clearing the pool: the writer may still await a task that has not started, and
    // dropping it would make get() throw a broken promise. After a stop such a task returns
    // nothing at once.
    if (m_escritor.joinable())
        m_escritor.join();
    m_producao.clear();
    m_producao.waitForDone();
}

bool TGravacaoEmOrdem::concluir()
{
    encerrar(false);
    return !falhou();
}

void TGravacaoEmOrdem::abandonar()
{
    encerrar(true);
}

bool TGravacaoEmOrdem::falhou() const
{
    const std::lock_guard trava(m_trava);
    return m_falhou;
}
