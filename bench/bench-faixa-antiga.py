#!/usr/bin/env python3
"""When the stale band turns amber, in the window and in a browser, against the rule's moment.

    bench/bench-faixa-antiga.py BUILD_DIR [--interval 8] [--runs 3] [--size 1920x1080] [--shots DIR]

The demo database on the private test server (scripts/test-server.sh, port VARQUELIN_TEST_SERVER_PORT),
reached through a TCP relay in this script; a window with [WEB] under Xvfb at --size, and its page in headless
Chromium (driven through the DevTools pipe of scripts/web-screenshots.py) at the same size. Each run waits for a
good refresh, stops the relay (listener and every connection: the database is unreachable), and records:
  - the rule's moment: the last good refresh's end + 3 x TEMPO_ATUALIZACAO_CONSULTA + 2 x its duration, the end
    read from /api/estado.json (idadeDadosMs) and the duration from /api/saude.json, asked right after the stop;
    and, as a check from outside the program, the same rule from the last byte the relay passed from the server;
  - the window's moment: its log line "stale band on" (stamped by QT_MESSAGE_PATTERN);
  - the browser's moment: the first poll (every 20 ms) that finds the page's band amber.
Then it starts the relay again and waits for "stale band off" before the next run. With --shots, pictures of
the screen (ImageMagick's import) and of the page before the stop, with the page held (Space through xdotool),
and once both are amber with the error shown.
Not part of ./test."""
import argparse, importlib.util, json, os, random, re, shutil, socket, statistics, subprocess, sys, tempfile
import threading, time, urllib.request
from datetime import datetime

fontes = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def porta_livre():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    p = s.getsockname()[1]
    s.close()
    return p


class Rele:
    """127.0.0.1:porta -> 127.0.0.1:destino, remembering when the last byte from the server passed."""

    def __init__(self, destino):
        self.destino, self.porta = destino, porta_livre()
        self.ultimo_do_servidor = None
        self.lock = threading.Lock()
        self.soquetes, self.ouvinte = [], None

    def ligar(self):
        self.ligado = True
        self.ouvinte = socket.socket()
        self.ouvinte.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.ouvinte.bind(('127.0.0.1', self.porta))
        self.ouvinte.listen(16)
        threading.Thread(target=self._aceitar, args=(self.ouvinte,), daemon=True).start()

    def desligar(self):
        with self.lock:
            self.ligado = False
            try:
                # A listener closed while a thread waits in accept() keeps listening; shut down, it stops.
                self.ouvinte.shutdown(socket.SHUT_RDWR)
                self.ouvinte.close()
            except OSError:
                pass
            for s in self.soquetes:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                    s.close()
                except OSError:
                    pass
            self.soquetes = []

    def _aceitar(self, ouvinte):
        while True:
            try:
                c, _ = ouvinte.accept()
            except OSError:
                return
            if not self.ligado:
                c.close()
                return
            try:
                s = socket.create_connection(('127.0.0.1', self.destino))
            except OSError:
                c.close()
                continue
            with self.lock:
                self.soquetes += [c, s]
            threading.Thread(target=self._bombear, args=(c, s, False), daemon=True).start()
            threading.Thread(target=self._bombear, args=(s, c, True), daemon=True).start()

    def _bombear(self, de, para, do_servidor):
        while True:
            try:
                d = de.recv(65536)
            except OSError:
                d = b''
            if not d:
                for x in (de, para):
                    try:
                        x.shutdown(socket.SHUT_RDWR)
                    except OSError:
                        pass
                return
            if do_servidor:
                self.ultimo_do_servidor = time.time()
            try:
                para.sendall(d)
            except OSError:
                return


class Registro:
    """The window's log, read as it grows: each line with the time it carries."""

    def __init__(self, caminho):
        self.caminho, self.linhas = caminho, []
        threading.Thread(target=self._ler, daemon=True).start()

    def _ler(self):
        while not os.path.exists(self.caminho):
            time.sleep(0.01)
        with open(self.caminho, errors='replace') as f:
            resto = ''
            while True:
                parte = f.read()
                if not parte:
                    time.sleep(0.01)
                    continue
                resto += parte
                *completas, resto = resto.split('\n')
                for l in completas:
                    m = re.match(r'(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}) (.*)', l)
                    if m:
                        self.linhas.append((datetime.fromisoformat(m.group(1)).timestamp(), m.group(2)))

    def depois(self, desde, trecho):
        for t, texto in self.linhas:
            if t >= desde and trecho in texto:
                return t
        return None


def json_de(url):
    with urllib.request.urlopen(url, timeout=5) as r:
        return json.loads(r.read())


def json_mesmo_503(url):
    try:
        return json_de(url)
    except urllib.error.HTTPError as e:
        return json.loads(e.read())


def esperar(condicao, limite, passo=0.02):
    fim = time.time() + limite
    while time.time() < fim:
        v = condicao()
        if v:
            return v
        time.sleep(passo)
    raise TimeoutError('timed out')


def comparar_grade(pasta, tamanho, largura, altura, ler_png):
    """The grid's rows of pixels before the stop and while the database is away, in the window's picture and in the
    page's: every row between the header band and the notices' band the same (the layout's sizes, computed here
    from the design: header 72, notices one and a half times the header's 32 px font, status bar 19)."""
    e = min(altura / 900, largura / 1600)
    topo = 4 + int(72 * e + 1e-9)
    fundo = altura - 4 - int(19 * e + 1e-9) - int(int(32 * e + 1e-9) * 1.5 + 1e-9)
    for quem in ('janela', 'web'):
        w1, h1, antes = ler_png(os.path.join(pasta, '%s-%s-normal.png' % (quem, tamanho)))
        w2, h2, durante = ler_png(os.path.join(pasta, '%s-%s-sem-banco.png' % (quem, tamanho)))
        diferentes = [y for y in range(topo, fundo) if any(antes(x, y) != durante(x, y) for x in range(0, w1, 2))]
        print('%s %s: grid rows %d-%d, %s' % (quem, tamanho, topo, fundo - 1, 'the same before and during the outage'
              if not diferentes else '%d rows differ (first %d, last %d)' % (len(diferentes), diferentes[0],
                                                                             diferentes[-1])))


def main():
    a = argparse.ArgumentParser()
    a.add_argument('build')
    a.add_argument('--interval', type=int, default=8)
    a.add_argument('--runs', type=int, default=3)
    a.add_argument('--size', default='1920x1080')
    a.add_argument('--shots')
    o = a.parse_args()
    largura, altura = map(int, o.size.split('x'))
    build = os.path.abspath(o.build)
    espec = importlib.util.spec_from_file_location('web_screenshots', os.path.join(fontes, 'scripts/web-screenshots.py'))
    web = importlib.util.module_from_spec(espec)
    espec.loader.exec_module(web)

    pasta = tempfile.mkdtemp(prefix='varquelin-faixa-')
    env = dict(os.environ, VARQUELIN_TEST_SERVER_DIR=os.path.join(pasta, 'servidor'))
    servidor_sh = os.path.join(fontes, 'scripts/test-server.sh')
    processos = []
    navegador = None
    try:
        saida = subprocess.run(['bash', servidor_sh, 'start'], env=env, check=True, capture_output=True, text=True).stdout
        v = dict(re.findall(r'export (\w+)=(\S+)', saida))
        senha = open(v['VARQUELIN_TEST_SERVER_PASSWORD_FILE']).readline().strip()
        banco = v['VARQUELIN_TEST_SERVER_DATA'] + '/demo.fdb'
        subprocess.run(['bash', servidor_sh, 'createdb', banco, os.path.join(fontes, 'db/demo.sql')], env=env,
                       check=True, capture_output=True)
        porta_servidor = int(v['VARQUELIN_TEST_SERVER'].split('/')[1])
        rele = Rele(porta_servidor)
        rele.ligar()

        prog = os.path.join(pasta, 'programa')
        os.makedirs(prog)
        for f in ('varquelin', 'libfbclient.so.2'):
            shutil.copy(os.path.join(build, f), prog)
        with open(os.path.join(prog, 'Varquelin.senhas'), 'w') as f:
            f.write('1=%s\n' % senha)
        os.chmod(os.path.join(prog, 'Varquelin.senhas'), 0o600)
        ini = subprocess.run(['bash', os.path.join(fontes, 'scripts/demo-db.sh'), '--settings',
                              '127.0.0.1/%d:%s' % (rele.porta, banco), '1'], check=True, capture_output=True,
                             text=True).stdout
        ini = re.sub(r'(?m)^TEMPO_ATUALIZACAO_CONSULTA=.*$', 'TEMPO_ATUALIZACAO_CONSULTA=%d' % o.interval, ini)
        if o.shots:
            # The first sector's page stays, so that the pictures before and during the outage show the same page.
            ini = re.sub(r'(?m)^TEMPO_ATUALIZACAO=.*$', 'TEMPO_ATUALIZACAO=3600', ini)
            ini = re.sub(r'(?m)^RESUMO=.*$', 'RESUMO=N', ini)
        porta_web = porta_livre()
        ini += '\n[WEB]\nPORTA=%d\nENDERECO=127.0.0.1\n' % porta_web
        open(os.path.join(prog, 'Varquelin.ini'), 'w').write(ini)

        tela = ':%d' % (90 + os.getpid() % 9)
        processos.append(subprocess.Popen(['Xvfb', tela, '-screen', '0', '%dx%dx24' % (largura, altura)],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(1)
        log = os.path.join(pasta, 'janela.log')
        env_janela = dict(os.environ, DISPLAY=tela, QT_QPA_PLATFORM='xcb',
                          QT_MESSAGE_PATTERN='%{time yyyy-MM-ddTHH:mm:ss.zzz} %{message}')
        processos.append(subprocess.Popen(['./varquelin'], cwd=prog, env=env_janela, stdout=open(log, 'w'),
                                          stderr=subprocess.STDOUT))
        registro = Registro(log)
        esperar(lambda: registro.depois(0, 'first good refresh'), 120)
        base = 'http://127.0.0.1:%d' % porta_web
        navegador = web.Navegador(os.path.join(pasta, 'perfil'))
        navegador.abrir(base + '/', largura, altura)
        amber = "document.getElementById('faixa').classList.contains('antiga')"
        esperar(lambda: navegador.js("document.querySelectorAll('#linhas tr').length") or None, 30, 0.2)

        def fotos(nome):
            if not o.shots:
                return
            os.makedirs(o.shots, exist_ok=True)
            subprocess.run(['import', '-display', tela, '-window', 'root',
                            os.path.join(o.shots, 'janela-%s-%s.png' % (o.size, nome))], check=False)
            navegador.foto(os.path.join(o.shots, 'web-%s-%s.png' % (o.size, nome)))

        print('demo database on the test server through a relay, TEMPO_ATUALIZACAO_CONSULTA=%d, %s, %d cores, load %s'
              % (o.interval, o.size, os.cpu_count(), ' '.join(open('/proc/loadavg').read().split()[:3])))
        print('%-4s %9s %9s %10s %11s %11s' % ('run', 'rule (s)', 'outside', 'duration', 'window', 'browser'))
        janelas, navegadores = [], []
        for corrida in range(1, o.runs + 1):
            boas = json_mesmo_503(base + '/api/saude.json')['atualizacoesBoas']
            esperar(lambda: json_mesmo_503(base + '/api/saude.json')['atualizacoesBoas'] > boas, 3 * o.interval + 30,
                    0.05)
            # Anywhere in the interval, so that the stop meets the refresh cycle at a different phase each run.
            time.sleep(random.uniform(0.2, o.interval * 0.8))
            if corrida == 1 and o.shots:
                fotos('normal')
                # A person holds the page (Space): the band says until when; Home lets it go.
                teclas = ['xdotool', 'search', '--name', '^Varquelin$', 'windowfocus', '--sync', 'key', '--clearmodifiers']
                subprocess.run(teclas + ['space'], env=dict(os.environ, DISPLAY=tela), check=False,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(1.5)
                fotos('pausa')
                subprocess.run(teclas + ['Home'], env=dict(os.environ, DISPLAY=tela), check=False,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                boas = json_mesmo_503(base + '/api/saude.json')['atualizacoesBoas']
                esperar(lambda: json_mesmo_503(base + '/api/saude.json')['atualizacoesBoas'] > boas,
                        3 * o.interval + 30, 0.05)
                time.sleep(random.uniform(0.2, o.interval * 0.8))
            parada = time.time()
            rele.desligar()
            estado = json_de(base + '/api/estado.json')
            perguntado = time.time()
            saude = json_mesmo_503(base + '/api/saude.json')
            duracao = saude['duracaoUltimaSegundos']
            ultima_boa = perguntado - estado['idadeDadosMs'] / 1000.0
            regra = ultima_boa + 3 * o.interval + 2 * duracao
            regra_fora = rele.ultimo_do_servidor + 3 * o.interval + 2 * duracao
            navegador_em = esperar(lambda: time.time() if navegador.js(amber) else None, 4 * o.interval + 30, 0.02)
            janela_em = esperar(lambda: registro.depois(parada, 'stale band on'), 4 * o.interval + 30)
            janelas.append(janela_em - regra)
            navegadores.append(navegador_em - regra)
            print('%-4d %9.2f %9.2f %10.3f %+10.2fs %+10.2fs' % (corrida, regra - parada, regra_fora - parada, duracao,
                                                                janela_em - regra, navegador_em - regra))
            if corrida == 1 and o.shots:
                time.sleep(1.5)
                fotos('sem-banco')
                comparar_grade(o.shots, o.size, largura, altura, web.png)
            retorno = time.time()
            rele.ligar()
            esperar(lambda: registro.depois(retorno, 'stale band off'), 3 * o.interval + 30)
            esperar(lambda: not navegador.js(amber), 3 * o.interval + 30, 0.1)
        print('median: window %+.2f s, browser %+.2f s after the rule\'s moment (last good refresh end from the '
              'program\'s own clock)' % (statistics.median(janelas), statistics.median(navegadores)))
    except Exception:
        if os.path.exists(os.path.join(pasta, 'janela.log')):
            print(''.join(open(os.path.join(pasta, 'janela.log'), errors='replace').readlines()[-25:]), file=sys.stderr)
        raise
    finally:
        if navegador:
            navegador.fechar()
        for p in reversed(processos):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        subprocess.run(['bash', servidor_sh, 'stop'], env=env, capture_output=True)
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == '__main__':
    main()
