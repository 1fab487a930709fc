#!/usr/bin/env python3
"""Measures the round trip through bench's latency proxy: an echo server on loopback, the proxy in
front of it with the given one-way delay, 200 one-byte ping-pongs; prints the median in ms.
    rtt.py PROXY_SCRIPT ONE_WAY_MS"""
import os, socket, statistics, subprocess, sys, threading, time

def free_port():
    s = socket.socket(); s.bind(('127.0.0.1', 0)); p = s.getsockname()[1]; s.close(); return p

def echo(server):
    conn, _ = server.accept()
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    while True:
        data = conn.recv(64)
        if not data:
            return
        conn.sendall(data)

server = socket.socket(); server.bind(('127.0.0.1', 0)); server.listen(1)
threading.Thread(target=echo, args=(server,), daemon=True).start()
port = free_port()
proxy = subprocess.Popen([sys.executable, sys.argv[1], str(port), str(server.getsockname()[1]), sys.argv[2]])
try:
    for _ in range(100):
        try:
            c = socket.create_connection(('127.0.0.1', port)); break
        except OSError:
            time.sleep(0.05)
    c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    times = []
    for _ in range(200):
        t = time.perf_counter(); c.sendall(b'x'); c.recv(1); times.append((time.perf_counter() - t) * 1000)
    print('%.2f' % statistics.median(times))
finally:
    proxy.kill()
