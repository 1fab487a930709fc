#!/usr/bin/env python3
"""Drives headless Chromium through its DevTools pipe (no extra Python modules): loads the dashboard's page at
the given sizes, saves screenshots, compares the texts on the page with the window's export (CSV) and the
colours at the cells' centres with the window's pictures (PNG); presses a person's keys (Right, Down, digits + Enter, Space, Home) and taps the thirds of the page, and checks the
page's own hold and steps after each; with --summary-url (a program whose summary takes several screenfuls),
checks through a relay that sends a held window's state that a held summary stays on its first screenful;
loads the page through a relay that refuses
/painel.js once and checks that the page recovers by itself; stops the program (SIGSTOP) under the open page
and checks that its band turns amber within two refresh intervals and back when the program goes on
(SIGCONT); then kills the program and checks that the page shows its own stale band. Called by
web-screenshots.sh; exit status 1 on any mismatch."""
import argparse, base64, csv, glob, http.server, json, os, signal, struct, subprocess, sys, tempfile, threading
import time, urllib.error, urllib.request, zlib

# ---- PNG (8-bit RGB/RGBA, non-interlaced: what Chromium and Qt write) ----
def png(path_or_bytes):
    data = path_or_bytes if isinstance(path_or_bytes, bytes) else open(path_or_bytes, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', chunk)
            assert depth == 8 and interlace == 0 and ctype in (2, 6), (depth, ctype, interlace)
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += chunk
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return w, h, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

def hexa(c): return '#%02x%02x%02x' % c
def mode(cores): return max(set(cores), key=cores.count)

# ---- the DevTools pipe: JSON messages ended by NUL on fds 3 (to Chromium) and 4 (from it) ----
class Navegador:
    def __init__(self, perfil):
        to_r, self.to_w = os.pipe(); self.from_r, from_w = os.pipe()
        def fds():
            # Chromium reads commands on fd 3 and writes answers on fd 4.
            a, b = os.dup(to_r), os.dup(from_w)
            os.dup2(a, 3); os.dup2(b, 4)
        flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--user-data-dir=' + perfil, '--remote-debugging-pipe', '--hide-scrollbars',
                 '--force-device-scale-factor=1', 'about:blank']
        # Chromium refuses to start its sandbox as root (CI, containers); everyone else keeps it.
        if os.geteuid() == 0: flags.insert(1, '--no-sandbox')
        self.p = subprocess.Popen(['chromium'] + flags, preexec_fn=fds, close_fds=False,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_r); os.close(from_w)
        self.n, self.buf, self.sessao = 0, b'', None

    def cmd(self, metodo, **params):
        self.n += 1
        msg = {'id': self.n, 'method': metodo, 'params': params}
        if self.sessao and not metodo.startswith('Target.'): msg['sessionId'] = self.sessao
        os.write(self.to_w, json.dumps(msg).encode() + b'\0')
        while True:
            while b'\0' not in self.buf:
                parte = os.read(self.from_r, 1 << 20)
                if not parte: raise RuntimeError('chromium closed the pipe')
                self.buf += parte
            linha, self.buf = self.buf.split(b'\0', 1)
            r = json.loads(linha)
            if r.get('id') == self.n:
                if 'error' in r: raise RuntimeError('%s: %s' % (metodo, r['error']))
                return r['result']

    def abrir(self, url, largura, altura):
        alvo = self.cmd('Target.createTarget', url='about:blank')['targetId']
        self.sessao = self.cmd('Target.attachToTarget', targetId=alvo, flatten=True)['sessionId']
        self.cmd('Emulation.setDeviceMetricsOverride', width=largura, height=altura, deviceScaleFactor=1, mobile=False)
        self.cmd('Page.enable')
        self.cmd('Page.navigate', url=url)

    def js(self, expr):
        r = self.cmd('Runtime.evaluate', expression=expr, returnByValue=True, awaitPromise=True)
        return r['result'].get('value')

    def foto(self, caminho):
        dados = base64.b64decode(self.cmd('Page.captureScreenshot', format='png')['data'])
        open(caminho, 'wb').write(dados)
        return dados

    TECLAS = {'Space': (' ', 'Space', 32), 'ArrowRight': ('ArrowRight', 'ArrowRight', 39),
              'ArrowLeft': ('ArrowLeft', 'ArrowLeft', 37), 'ArrowDown': ('ArrowDown', 'ArrowDown', 40),
              'ArrowUp': ('ArrowUp', 'ArrowUp', 38), 'Enter': ('Enter', 'Enter', 13), 'Home': ('Home', 'Home', 36)}

    def tecla(self, nome):
        """A key pressed and released: 'Space', 'ArrowRight', ..., 'Enter', 'Home' or a digit '0'..'9'."""
        if len(nome) == 1 and nome.isdigit():
            chave, codigo, vk, texto = nome, 'Digit' + nome, ord(nome), nome
        else:
            (chave, codigo, vk), texto = self.TECLAS[nome], {'Space': ' ', 'Enter': '\r'}.get(nome)
        baixo = dict(type='keyDown' if texto else 'rawKeyDown', key=chave, code=codigo, windowsVirtualKeyCode=vk)
        if texto: baixo['text'] = texto
        self.cmd('Input.dispatchKeyEvent', **baixo)
        self.cmd('Input.dispatchKeyEvent', type='keyUp', key=chave, code=codigo, windowsVirtualKeyCode=vk)

    def tocar(self, x, y):
        """A finger's tap at (x, y) on a touch screen."""
        self.cmd('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
        self.cmd('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def fechar(self):
        try: self.p.terminate(); self.p.wait(10)
        except Exception: self.p.kill()

# ---- a relay in front of the program that refuses one path once, as a server at its connection cap does, or
# rewrites the program's state (reescrever: the parsed /api/estado.json in, the one to send out) ----
class Retransmissor:
    def __init__(self, destino, recusar=None, reescrever=None):
        estado = self
        self.recusas, self.pedidos = 0, []
        class Pedido(http.server.BaseHTTPRequestHandler):
            def log_message(self, *a): pass
            def do_GET(self):
                estado.pedidos.append(self.path)
                if self.path == recusar and estado.recusas == 0:
                    estado.recusas += 1
                    self.send_response(503); self.send_header('Content-Length', '0')
                    self.send_header('Retry-After', '5'); self.end_headers()
                    return
                cabecalhos = {k: v for k, v in self.headers.items() if k.lower() in ('if-none-match', 'accept')}
                try:
                    r = urllib.request.urlopen(urllib.request.Request(destino.rstrip('/') + self.path, headers=cabecalhos), timeout=20)
                    status, hs, corpo = r.status, r.headers, r.read()
                except urllib.error.HTTPError as e:
                    status, hs, corpo = e.code, e.headers, e.read()
                if reescrever and status == 200 and self.path.startswith('/api/estado.json'):
                    corpo = json.dumps(reescrever(json.loads(corpo))).encode()
                self.send_response(status)
                for k, v in hs.items():
                    if k.lower() not in ('connection', 'transfer-encoding', 'content-length', 'date', 'server'):
                        self.send_header(k, v)
                self.send_header('Content-Length', str(len(corpo))); self.end_headers()
                self.wfile.write(corpo)
        self.servidor = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Pedido)
        self.url = 'http://127.0.0.1:%d/' % self.servidor.server_address[1]
        threading.Thread(target=self.servidor.serve_forever, daemon=True).start()

    def parar(self):
        self.servidor.shutdown(); self.servidor.server_close()

TELA = '''(() => {
  const linhas = [...document.querySelectorAll('#linhas tr')].map(tr => ({
    tipo: tr.className,
    celulas: [...tr.children].map(td => { const r = td.getBoundingClientRect();
      return { texto: td.textContent, x: r.left, y: r.top, w: r.width, h: r.height }; }) }));
  return { cabecalho: document.getElementById('cabecalho').textContent,
           idade: document.getElementById('idade').textContent,
           titulos: [...document.querySelectorAll('#titulos th')].map(th => th.textContent),
           colunas: [...document.querySelectorAll('#titulos th')].map(th => Number(th.dataset.coluna)),
           imagens: document.images.length, linhas: linhas,
           fonte: document.fonts.check('32px Grade') };
})()'''

def esperar(nav, condicao, segundos=60):
    fim = time.time() + segundos
    while time.time() < fim:
        v = nav.js(condicao)
        if v: return v
        time.sleep(0.25)
    raise RuntimeError('timed out waiting for: ' + condicao)

def linhas_janela(export, codigo):
    """The window's page of a sector: the CSV's texts and, per row, the background of the window's pictures."""
    csvs = [c for c in glob.glob(os.path.join(export, '*.csv')) if os.path.basename(c).split('-', 1)[1] == codigo + '.csv']
    assert len(csvs) == 1, (codigo, csvs)
    with open(csvs[0], encoding='utf-8') as f:
        tabela = list(csv.reader(f, delimiter=';'))
    fundos = []
    base = csvs[0][:-4]
    # The first picture: the first row screenful (its first column screenful), every row in its colour.
    for foto in [base + '.png']:
        w, h, px = png(foto)
        # Runs of one colour down x = 3 below the 72-pixel band: the titles' row, then one run per grid row.
        corridas, y = [], 72
        while y < h:
            c, y0 = px(3, y), y
            while y < h and px(3, y) == c: y += 1
            if y - y0 >= 8: corridas.append((hexa(c), y - y0))
        altura = mode([a for _, a in corridas[1:]]) if len(corridas) > 1 else 0
        fundos += [c for c, a in corridas[1:] if abs(a - altura) <= 2]
    return tabela[0], tabela[1:], fundos

PAUSA = '''(() => ({ cabecalho: document.getElementById('cabecalho').textContent,
  marca: !document.getElementById('pausa').hidden,
  texto: document.getElementById('textoPausa').textContent,
  propria: document.body.classList.contains('pausa-propria') }))()'''

def teclas_e_toques(nav, o, conferir):
    """A person's keys and taps on an open page: its own hold and steps, each screenshotted."""
    largura, altura = 1920, 1080
    nav.abrir(o.url, largura, altura)
    esperar(nav, "document.querySelectorAll('#linhas tr').length > 0 && document.fonts.status === 'loaded'")
    estado = json.load(urllib.request.urlopen(o.url + 'api/estado.json'))
    todas = json.load(urllib.request.urlopen(o.url + 'api/paginas.json'))
    intervalo = max(1.0, estado['intervaloPaginaMs'] / 1000.0)

    def depois(acao, arquivo):
        acao()
        time.sleep(0.3)
        nav.foto(os.path.join(o.out, arquivo))
        t = nav.js(PAUSA)
        print('%s: "%s", mark %s, own hold %s, status "%s"' % (arquivo[:-4], t['cabecalho'], t['marca'], t['propria'], t['texto']))
        return t

    def codigo(cabecalho): return cabecalho.split(': ', 1)[1].split('-', 1)[0] if ': ' in cabecalho else ''

    t0 = nav.js(PAUSA)
    conferir(not t0['marca'] and t0['texto'] == '', 'keys: no hold mark before any key')
    t = depois(lambda: nav.tecla('ArrowRight'), 'web-key-right-1920x1080.png')
    conferir(t['marca'] and t['propria'] and t['texto'].startswith('Pausado: a rota\u00e7\u00e3o volta sozinha \u00e0s'),
             'Right: held, with the mark and "%s"' % t['texto'])
    segura = t['cabecalho']
    time.sleep(intervalo + 1.5)
    t = nav.js(PAUSA)
    conferir(t['cabecalho'] == segura, 'held: the page stays for more than a page interval (%.0f s): "%s"' % (intervalo, t['cabecalho']))

    t = depois(lambda: nav.tecla('ArrowDown'), 'web-key-down-1920x1080.png')
    conferir(codigo(t['cabecalho']) != codigo(segura) and t['marca'], 'Down: the next sector, held')

    alvo = todas['setores'][len(todas['setores']) // 2]['codigo'].strip()
    def digitar():
        for d in alvo: nav.tecla(d)
        nav.tecla('Enter')
    t = depois(digitar, 'web-key-digits-%s-1920x1080.png' % alvo)
    conferir(codigo(t['cabecalho']) == alvo and t['marca'], 'digits %s + Enter: sector %s, held' % (alvo, alvo))

    t = depois(lambda: nav.tecla('Space'), 'web-key-space-release-1920x1080.png')
    conferir(not t['propria'] and not t['marca'], 'Space: the hold is released')
    t = depois(lambda: nav.tecla('Space'), 'web-key-space-hold-1920x1080.png')
    conferir(t['propria'] and t['marca'], 'Space again: held on the page on screen')
    t = depois(lambda: nav.tecla('Home'), 'web-key-home-1920x1080.png')
    conferir(not t['propria'] and not t['marca'] and t['texto'] == '', 'Home: released, no mark, no status text')

    nav.cmd('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=1)
    antes = nav.js(PAUSA)['cabecalho']
    t = depois(lambda: nav.tocar(largura * 5 // 6, altura // 2), 'web-tap-right-1920x1080.png')
    direita = t['cabecalho']
    conferir(t['propria'] and direita != antes, 'tap on the right third: the next screenful, held ("%s")' % direita)
    t = depois(lambda: nav.tocar(largura // 6, altura // 2), 'web-tap-left-1920x1080.png')
    conferir(t['propria'] and t['cabecalho'] == antes, 'tap on the left third: back to "%s"' % antes)
    t = depois(lambda: nav.tocar(largura // 2, altura // 2), 'web-tap-middle-1920x1080.png')
    conferir(not t['propria'] and not t['marca'], 'tap in the middle: released')
    nav.cmd('Emulation.setTouchEmulationEnabled', enabled=False)

    # The factory's summary: when the rotation opens with it, Up from the first sector goes there.
    if estado.get('comResumo') and todas.get('resumo'):
        primeiro = todas['setores'][0]['codigo'].strip()
        def ao_resumo():
            for d in primeiro: nav.tecla(d)
            nav.tecla('Enter')
            time.sleep(0.3)
            nav.tecla('ArrowUp')
        t = depois(ao_resumo, 'web-resumo-1920x1080.png')
        linhas = nav.js('''[...document.querySelectorAll('#resumo .linha-resumo.comum')].map(l =>
            [...l.querySelectorAll('.numero')].map(c => c.textContent))''')
        visivel = nav.js("!document.getElementById('resumo').hidden && document.getElementById('grade').hidden")
        esperado = [l['textos'] for l in todas['resumo']['linhas']]
        print('summary: "%s", %d lines, first %s' % (t['cabecalho'], len(linhas), linhas[:1]))
        conferir(visivel and t['cabecalho'].startswith('RESUMO') and linhas == esperado[:len(linhas)] and len(linhas) > 0,
                 'Up from the first sector: the summary, its numbers as the program sums them')
        nav.tecla('Home')

def resumo_segurado(nav, url, out, conferir):
    """A browser whose summary takes several screenfuls, the program's summary held at its first: the browser
    stays on its own first summary screenful past the time the program's rotation gives the summary. The
    program under --serve takes no keys: a relay sends the state a window holding there sends."""
    largura, altura = 1920, 1080
    def telas_resumo(w, h):
        r = json.load(urllib.request.urlopen(url + 'api/telas.json?largura=%d&altura=%d' % (w, h)))['resumo']
        return r['telas'] if r else []
    # The program's own screenfuls are cut for 1600 x 900 under --serve.
    do_programa = len(telas_resumo(1600, 900))
    proprias = [t['cabecalho'] for t in telas_resumo(largura, altura)]
    conferir(len(proprias) >= 2, 'held summary: %d summary screenfuls at %dx%d (2 or more wanted)' % (len(proprias), largura, altura))
    if len(proprias) < 2: return
    # A held window stays on its page: the time since its page changed keeps growing.
    desde = time.time()
    def segurado(e):
        e.update(setor=-1, codigoSetor='', resumo=True, tela=1, telas=do_programa, pausado=True,
                 desdeTrocaMs=int((time.time() - desde) * 1000),
                 textoPausa='Pausado: a rota\u00e7\u00e3o volta sozinha \u00e0s 23:59')
        return e
    relay = Retransmissor(url, reescrever=segurado)
    try:
        nav.abrir(relay.url, largura, altura)
        esperar(nav, "document.getElementById('cabecalho').textContent.startsWith('RESUMO')")
        estado = json.load(urllib.request.urlopen(url + 'api/estado.json'))
        tempo = do_programa * estado['intervaloPaginaMs'] / 1000.0
        # Every band text on the way, in order, as the page writes it.
        nav.js('''window.__bandas = [document.getElementById('cabecalho').textContent];
            new MutationObserver(() => window.__bandas.push(document.getElementById('cabecalho').textContent))
                .observe(document.getElementById('cabecalho'), { childList: true, characterData: true, subtree: true });''')
        time.sleep(tempo + 2)
        bandas = nav.js('window.__bandas')
        nav.foto(os.path.join(out, 'web-resumo-held-%dx%d.png' % (largura, altura)))
        t = nav.js(PAUSA)
        print('held summary: %d program screenfuls, %d of this browser; bands in %.0f s: %s; mark %s, status "%s"'
              % (do_programa, len(proprias), tempo + 2, bandas, t['marca'], t['texto']))
        conferir(all(b == proprias[0] for b in bandas) and t['cabecalho'] == proprias[0] and t['marca'] and not t['propria'],
                 'held summary: the browser stays on its first summary screenful, with the window\'s mark, past %.0f s' % tempo)
    finally:
        relay.parar()

def main():
    a = argparse.ArgumentParser()
    a.add_argument('--url', required=True); a.add_argument('--export', required=True)
    a.add_argument('--out', required=True); a.add_argument('--pid', type=int, required=True)
    a.add_argument('--stale-seconds', type=float, required=True)
    a.add_argument('--markup-sector')
    a.add_argument('--summary-url', help='a program whose summary takes several screenfuls')
    o = a.parse_args()
    falhas = []
    def conferir(ok, texto):
        print(('ok   ' if ok else 'FAIL ') + texto)
        if not ok: falhas.append(texto)

    perfil = tempfile.mkdtemp(prefix='varquelin-chromium-')
    nav = Navegador(perfil)

    def pagina(url, largura, altura, arquivo):
        nav.abrir(url, largura, altura)
        esperar(nav, "document.querySelectorAll('#linhas tr').length > 0 && document.fonts.status === 'loaded'")
        for tentativa in range(5):
            antes = nav.js(TELA)
            dados = nav.foto(os.path.join(o.out, arquivo))
            depois = nav.js(TELA)
            if antes['cabecalho'] == depois['cabecalho']: break
        t = depois
        nome = arquivo[:-4]
        tipos = sorted(set(l['tipo'] for l in t['linhas']))
        print('%s: "%s", %d rows (%s), grid font loaded: %s' % (nome, t['cabecalho'], len(t['linhas']), ', '.join(tipos), t['fonte']))
        conferir(t['fonte'], nome + ': grid font from the program (@font-face) in use')
        conferir(t['imagens'] == 0, nome + ': no element made from database text')
        codigo = t['cabecalho'].split(': ', 1)[1].split('-', 1)[0]
        titulos, tabela, fundos_janela = linhas_janela(o.export, codigo)
        # The screenful shows the fixed columns and some sole columns (data-coluna: their place in the page);
        # a long sole title wraps onto two lines and may be elided after them.
        cols = t['colunas']
        def mesmo_titulo(web, janela):
            web = web.replace('\n', ' ')
            return web == janela or (web.endswith('\u2026') and janela.startswith(web[:-1].rstrip()))
        conferir(len(cols) >= 5 and all(mesmo_titulo(w, titulos[c]) for w, c in zip(t['titulos'], cols)),
                 nome + ': column titles equal the window\'s page (%d of %d columns on this screenful)' % (len(cols), len(titulos)))
        # The screenful's rows are a run of the page's rows: find where it starts.
        textos = [[c['texto'] for c in l['celulas']] for l in t['linhas']]
        projetada = [[linha[c] if c < len(linha) else '' for c in cols] for linha in tabela]
        inicio = next((i for i in range(len(projetada)) if projetada[i:i + len(textos)] == textos), None)
        conferir(inicio is not None, nome + ': %d rows, every cell\'s text equal to the window\'s page' % len(textos))
        w, h, px = png(dados)
        iguais = 0
        for i, l in enumerate(t['linhas']):
            cores = []
            for c in l['celulas']:
                cy = int(c['y'] + c['h'] / 2)
                cores += [px(int(x), cy) for x in range(int(c['x']) + 2, int(c['x'] + c['w']) - 2) if x < w]
            fundo = hexa(mode(cores))
            j = (inicio or 0) + i
            if j < len(fundos_janela):
                if fundo == fundos_janela[j]: iguais += 1
                else: conferir(False, '%s: row %d (%s) background %s, window %s' % (nome, j + 1, l['tipo'], fundo, fundos_janela[j]))
        comparadas = min(len(t['linhas']), max(0, len(fundos_janela) - (inicio or 0)))
        conferir(comparadas > 0 and iguais == comparadas,
                 '%s: background at the cells\' centre line equal to the window\'s in %d of %d rows' % (nome, iguais, comparadas))
        faixa = hexa(px(5, 5))
        conferir(faixa == '#002346', '%s: header band %s (the window\'s dark blue #002346)' % (nome, faixa))
        return t

    try:
        # The sector with the most kinds of rows (overdue, TOTAL, today, ordinary) shows every colour.
        todas = json.load(urllib.request.urlopen(o.url + 'api/paginas.json'))
        cores = max(todas['setores'], key=lambda s: (len(set(l['tipo'] for l in s['linhas'])), -todas['setores'].index(s)))
        for largura, altura in ((1920, 1080), (3840, 2160)):
            pagina(o.url, largura, altura, 'web-%dx%d.png' % (largura, altura))
            pagina(o.url + '?setores=' + cores['codigo'], largura, altura,
                   'web-%dx%d-setor-%s.png' % (largura, altura, cores['codigo']))
        if o.markup_sector:
            t = pagina(o.url + '?setores=' + o.markup_sector, 1920, 1080, 'web-markup-1920x1080.png')
            conferir(t['cabecalho'] == 'SETOR: %s-<img src=x onerror=alert(1)>' % o.markup_sector,
                     'a sector named <img src=x onerror=alert(1)> is shown as text: "%s"' % t['cabecalho'])

        teclas_e_toques(nav, o, conferir)
        if o.summary_url:
            resumo_segurado(nav, o.summary_url, o.out, conferir)

        # /painel.js refused once: the page's small loader reloads it, and the rows come.
        relay = Retransmissor(o.url, '/painel.js')
        try:
            inicio = time.time()
            nav.abrir(relay.url, 1920, 1080)
            esperar(nav, "document.querySelectorAll('#linhas tr').length > 0", 90)
            demora = time.time() - inicio
            nav.foto(os.path.join(o.out, 'web-recovered-1920x1080.png'))
            vezes = relay.pedidos.count('/painel.js')
            print('painel.js refused %d time(s), asked for %d times; rows after %.1f s' % (relay.recusas, vezes, demora))
            conferir(relay.recusas == 1 and vezes >= 2, 'the page recovers by itself from a refused /painel.js')
        finally:
            relay.parar()

        # The program stopped (SIGSTOP) under the open page: amber within two refresh intervals, by the
        # page's own clock with its poll pending; back to normal when the program goes on (SIGCONT).
        nav.abrir(o.url, 1920, 1080)
        esperar(nav, "document.querySelectorAll('#linhas tr').length > 0")
        intervalo = json.load(urllib.request.urlopen(o.url + 'api/estado.json'))['intervaloConsultaMs'] / 1000.0
        ambar = "document.getElementById('faixa').classList.contains('antiga')"
        esperar(nav, '!' + ambar, 30)
        time.sleep(1.5)  # a good answer just came
        os.kill(o.pid, signal.SIGSTOP)
        parado = time.time()
        try:
            esperar(nav, ambar, 2 * intervalo + 10)
            ate_ambar = time.time() - parado
            w, h, px = png(nav.foto(os.path.join(o.out, 'web-sigstop-1920x1080.png')))
            faixa = hexa(px(5, 5))
        finally:
            os.kill(o.pid, signal.SIGCONT)
        continuado = time.time()
        print('stopped: amber after %.1f s (2 x interval = %.0f s), band %s' % (ate_ambar, 2 * intervalo, faixa))
        # The band is re-evaluated each second: at most one tick past the bound.
        conferir(ate_ambar <= 2 * intervalo + 1.5 and faixa == '#ffaa00', 'stopped program: the page turns amber within 2 intervals')
        esperar(nav, '!' + ambar, 40)
        ate_normal = time.time() - continuado
        w, h, px = png(nav.foto(os.path.join(o.out, 'web-sigcont-1920x1080.png')))
        faixa = hexa(px(5, 5))
        print('continued: normal after %.1f s, band %s' % (ate_normal, faixa))
        conferir(faixa == '#002346', 'continued program: the band is back to normal (%.1f s)' % ate_normal)

        nav.abrir(o.url, 3840, 2160)
        esperar(nav, "document.querySelectorAll('#linhas tr').length > 0")

        # Kill the program under the open page: the page must show its own band.
        os.kill(o.pid, signal.SIGKILL)
        print('program killed; waiting %.0f s' % o.stale_seconds)
        time.sleep(o.stale_seconds)
        esperar(nav, "document.getElementById('idade').textContent.length > 0", 30)
        t = nav.js(TELA)
        dados = nav.foto(os.path.join(o.out, 'web-stale-3840x2160.png'))
        w, h, px = png(dados)
        faixa = hexa(px(5, 5))
        print('after the kill: band %s, "%s", %d rows still shown' % (faixa, t['idade'], len(t['linhas'])))
        conferir(faixa == '#ffaa00' and t['idade'].startswith('SEM CONTATO'), 'the page shows its own amber band')
        conferir(len(t['linhas']) > 0, 'the last numbers stay on the page')
    finally:
        nav.fechar()
    print('%d failed' % len(falhas))
    return 1 if falhas else 0

if __name__ == '__main__':
    sys.exit(main())
