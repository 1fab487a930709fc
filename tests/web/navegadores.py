#!/usr/bin/env python3
"""The dashboard's page in the browsers of the factory's screens, on a running `varquelin --serve`:
  navegadores.py --url http://127.0.0.1:PORT/ --out FOLDER --antigo tests/web/compat/antigo.js
headless Chromium as it is, headless Chromium made an old television's engine by a script loaded before the
page (antigo.js takes away what came after Chromium 53), and headless Firefox ESR driven through Marionette.
In each the page must show a sector's rows whose texts are the program's (/api/paginas.json), with the band
not amber, and still after several polls; a screenshot of each goes into FOLDER. Exit status 1 on a failure."""
import argparse, base64, importlib.util, json, os, shutil, socket, subprocess, sys, tempfile, time
import urllib.request

_aqui = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    'capturas', os.path.join(_aqui, '..', '..', 'scripts', 'web-screenshots.py'))
capturas = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(capturas)

LARGURA, ALTURA = 1920, 1080

# What the page shows, as plain ES5 (it also runs in the stand-in): the band, its colour, and every row's
# texts by the column each cell stands for.
LEITURA = '''(function () {
  var th = document.querySelectorAll('#titulos th'), colunas = [];
  for (var i = 0; i < th.length; ++i) colunas.push(Number(th[i].dataset.coluna));
  var trs = document.querySelectorAll('#linhas tr'), linhas = [];
  for (var j = 0; j < trs.length; ++j) {
    var tds = trs[j].children, textos = [];
    for (var k = 0; k < tds.length; ++k) {
      var spans = tds[k].querySelectorAll('span');
      textos.push(spans.length === 2 ? spans[1].textContent : tds[k].textContent);
    }
    linhas.push(textos);
  }
  return JSON.stringify({ cabecalho: document.getElementById('cabecalho').textContent,
    antiga: document.getElementById('faixa').classList.contains('antiga'), colunas: colunas, linhas: linhas,
    antigo: window.varquelinMotorAntigo === true, abort: typeof window.AbortController,
    finally: typeof Promise.prototype.finally, replace: typeof Element.prototype.replaceChildren });
})()'''


def numeros_na_tela(leitura, paginas):
    """Why the page does not show the program's numbers, or None when it does: some rows, each the texts of a
    row of the program's pages at the columns the page shows, and some digits among them."""
    if not leitura['linhas']:
        return 'no rows on the page (band "%s")' % leitura['cabecalho']
    if leitura['antiga']:
        return 'the band is amber'
    colunas = leitura['colunas']
    todas = [l['textos'] for s in paginas['setores'] for l in s['linhas']]
    for linha in leitura['linhas']:
        if len(linha) != len(colunas):
            return 'a row of %d cells under %d titles' % (len(linha), len(colunas))
        if not any(all(c < len(t) and t[c] == x for c, x in zip(colunas, linha)) for t in todas):
            return 'a row not among the program\'s: %r' % (linha,)
    if not any(ch.isdigit() for linha in leitura['linhas'] for x in linha for ch in x):
        return 'no digits in the rows'
    return None


VAZIA = {'cabecalho': '', 'antiga': False, 'colunas': [], 'linhas': []}


def conferir_pagina(nome, ler, foto, url, saida, falhas):
    """Waits for the numbers, checks them again after several polls, and saves the screenshot."""
    paginas = json.load(urllib.request.urlopen(url + 'api/paginas.json'))
    fim, motivo, leitura = time.time() + 60, 'never read', None
    while time.time() < fim:
        leitura = ler()
        motivo = numeros_na_tela(leitura, paginas)
        if motivo is None:
            break
        time.sleep(0.5)
    if motivo is None:
        # Several polls later (one a second): the page keeps showing numbers, its polls answered.
        time.sleep(5)
        leitura = ler()
        motivo = numeros_na_tela(leitura, json.load(urllib.request.urlopen(url + 'api/paginas.json')))
    arquivo = os.path.join(saida, nome + '.png')
    foto(arquivo)
    if motivo is None:
        print('%s: band "%s", %d rows, e.g. %r (%s)' % (nome, leitura['cabecalho'], len(leitura['linhas']),
                                                      leitura['linhas'][0], arquivo))
    else:
        print('%s: FAILED: %s (%s)' % (nome, motivo, arquivo))
        falhas.append(nome)
    return leitura


def chromium(url, antigo, saida, falhas):
    perfil = tempfile.mkdtemp(prefix='varquelin-chromium.')
    nav = capturas.Navegador(perfil)
    try:
        for nome, script in (('chromium', None), ('chromium53', antigo)):
            alvo = nav.cmd('Target.createTarget', url='about:blank')['targetId']
            nav.sessao = nav.cmd('Target.attachToTarget', targetId=alvo, flatten=True)['sessionId']
            nav.cmd('Emulation.setDeviceMetricsOverride', width=LARGURA, height=ALTURA, deviceScaleFactor=1,
                    mobile=False)
            nav.cmd('Page.enable')
            if script:
                nav.cmd('Page.addScriptToEvaluateOnNewDocument', source=open(script).read())
            nav.cmd('Page.navigate', url=url)
            # Before the page is there the evaluation gives nothing.
            ler = lambda: json.loads(nav.js(LEITURA) or 'null') or VAZIA
            leitura = conferir_pagina(nome, ler, nav.foto, url, saida, falhas)
            if script and not (leitura['antigo'] and leitura['abort'] == 'undefined'
                               and leitura['finally'] == 'undefined' and leitura['replace'] == 'undefined'):
                print('%s: FAILED: the stand-in did not take the newer APIs away: %r' % (nome, leitura))
                falhas.append(nome)
            nav.cmd('Target.closeTarget', targetId=alvo)
            nav.sessao = None
    finally:
        nav.fechar()
        shutil.rmtree(perfil, ignore_errors=True)


class Marionette:
    """Firefox's own remote protocol: messages `LENGTH:JSON`, commands [0, id, name, params]."""

    def __init__(self, porta):
        fim = time.time() + 60
        while True:
            try:
                self.s = socket.create_connection(('127.0.0.1', porta), timeout=60)
                break
            except OSError:
                if time.time() > fim:
                    raise
                time.sleep(0.5)
        self.buf, self.n = b'', 0
        self.receber()  # the greeting

    def receber(self):
        while b':' not in self.buf:
            self.buf += self.s.recv(65536)
        tamanho, resto = self.buf.split(b':', 1)
        while len(resto) < int(tamanho):
            resto += self.s.recv(1 << 20)
        self.buf = resto[int(tamanho):]
        return json.loads(resto[:int(tamanho)])

    def cmd(self, nome, **params):
        self.n += 1
        dados = json.dumps([0, self.n, nome, params]).encode()
        self.s.sendall(str(len(dados)).encode() + b':' + dados)
        while True:
            r = self.receber()
            if isinstance(r, list) and r[0] == 1 and r[1] == self.n:
                if r[2]:
                    raise RuntimeError('%s: %s' % (nome, r[2]))
                return r[3]


def firefox(url, saida, falhas):
    programa = shutil.which('firefox-esr') or shutil.which('firefox')
    perfil = tempfile.mkdtemp(prefix='varquelin-firefox.')
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        porta = s.getsockname()[1]
    with open(os.path.join(perfil, 'user.js'), 'w') as f:
        for chave, valor in (('marionette.port', porta), ('browser.shell.checkDefaultBrowser', False),
                             ('datareporting.policy.dataSubmissionEnabled', False),
                             ('app.update.enabled', False), ('browser.startup.homepage_override.mstone', 'ignore')):
            f.write('user_pref(%s, %s);\n' % (json.dumps(chave), json.dumps(valor)))
    ambiente = dict(os.environ, MOZ_HEADLESS='1', MOZ_HEADLESS_WIDTH=str(LARGURA), MOZ_HEADLESS_HEIGHT=str(ALTURA))
    p = subprocess.Popen([programa, '--headless', '--marionette', '--no-remote', '--profile', perfil, 'about:blank'],
                         env=ambiente, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        m = Marionette(porta)
        versao = m.cmd('WebDriver:NewSession', capabilities={})['capabilities'].get('browserVersion', '?')
        print('firefox: version %s' % versao)
        m.cmd('WebDriver:SetWindowRect', width=LARGURA, height=ALTURA)
        m.cmd('WebDriver:Navigate', url=url)
        ler = lambda: json.loads(m.cmd('WebDriver:ExecuteScript', script='return ' + LEITURA, args=[])['value'] or 'null') or VAZIA

        def foto(arquivo):
            dados = m.cmd('WebDriver:TakeScreenshot', full=False)['value']
            open(arquivo, 'wb').write(base64.b64decode(dados))

        conferir_pagina('firefox', ler, foto, url, saida, falhas)
        m.cmd('WebDriver:DeleteSession')
    finally:
        p.terminate()
        try:
            p.wait(20)
        except subprocess.TimeoutExpired:
            p.kill()
        shutil.rmtree(perfil, ignore_errors=True)


def main():
    a = argparse.ArgumentParser()
    a.add_argument('--url', required=True)
    a.add_argument('--out', required=True)
    a.add_argument('--antigo', required=True)
    o = a.parse_args()
    os.makedirs(o.out, exist_ok=True)
    falhas = []
    chromium(o.url, o.antigo, o.out, falhas)
    firefox(o.url, o.out, falhas)
    print('browsers: %d failed%s' % (len(falhas), (': ' + ', '.join(falhas)) if falhas else ''))
    sys.exit(1 if falhas else 0)


if __name__ == '__main__':
    main()
