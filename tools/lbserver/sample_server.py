#!/usr/bin/env python3
"""A sample leaderboard server for playing the desktop host's ranking mode on this machine.

    python3 tools/lbserver/sample_server.py [--port 8080]
    ./play.sh --ranking --leaderboard http://127.0.0.1:8080

It speaks what the game's leaderboard client sends (form-encoded requests, JSON answers) and keeps
everything in memory: a few sample players with scores this week and all time, plus whoever
registers. Registration stores the player's name and avatar URL, uploads keep the higher score,
the boards list the first 100 places with the asking player's own entry first, and the friends
board ranks the listed ids. /avatar/<n>.png serves a small generated avatar, which the sample
players use. With --port 0 it picks a free port; the first line it prints is "listening on PORT".
"""
import argparse
import base64
import json
import struct
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

SAMPLE_PLAYERS = [
    # id, name, this week, all time
    ("desktop-friend-1", "Robin", 5400, 88000),
    ("desktop-friend-2", "Sam", 2100, 41000),
    ("s-ada", "Ada", 9800, 120000),
    ("s-bo", "Bo", 8700, 64000),
    ("s-cleo", "Cleo", 7600, 99000),
    ("s-dmitri", "Dmitri", 6500, 23000),
    ("s-eun", "Eun-ji", 4300, 56000),
    ("s-farah", "Farah", 3200, 77000),
    ("s-goncalo", "Gonçalo Magalhães Ferreira", 2900, 15000),
    ("s-hana", "Hana", 1800, 34000),
    ("s-ivo", "Ivo", 1500, 12000),
    ("s-jun", "Jun", 900, 8000),
]


def png_avatar(number):
    """A 96 x 96 RGB PNG: a coloured background with a lighter head and shoulders."""
    size = 96
    hue = (number * 67) % 360
    base = [int(120 + 100 * abs(((hue / 60.0 + k) % 6) - 3) / 3) for k in (0, 4, 2)]
    light = [min(255, c + 70) for c in base]
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            head = (x - 48) ** 2 + (y - 38) ** 2 <= 18 ** 2
            body = ((x - 48) / 34.0) ** 2 + ((y - 96) / 30.0) ** 2 <= 1
            row += bytes(light if head or body else base)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")


class Board:
    def __init__(self, base_url):
        self.lock = threading.Lock()
        self.players = {}  # id -> {"nick", "avatar"}
        self.scores = {}   # (board key, id) -> score
        for n, (uid, name, week, total) in enumerate(SAMPLE_PLAYERS):
            self.players[uid] = {"nick": name, "avatar": "%s/avatar/%d.png" % (base_url, n)}
            self.scores[("World", uid)] = total
            self.scores[("week", uid)] = week

    @staticmethod
    def key(query):
        return "week" if query.get("tag") == "All" else "World"

    def register(self, uid, info):
        with self.lock:
            self.players[uid] = {"nick": info.get("nick", ""), "avatar": decode_avatar(info.get("avatar", ""))}

    def commit(self, key, uid, score):
        with self.lock:
            self.scores[(key, uid)] = max(score, self.scores.get((key, uid), 0))

    def ranked(self, key):
        entries = [(uid, s) for (k, uid), s in self.scores.items() if k == key]
        return sorted(entries, key=lambda e: -e[1])

    def info(self, uid):
        p = self.players.get(uid, {"nick": uid, "avatar": ""})
        return json.dumps({"avatar": base64.b64encode(p["avatar"].encode()).decode(), "nick": p["nick"], "uid": uid})

    def board(self, key, uid, start, end):
        with self.lock:
            ranked = self.ranked(key)
            places = {u: i + 1 for i, (u, _) in enumerate(ranked)}
            own = {"r": places.get(uid, -1), "s": self.scores.get((key, uid), 0), "u": uid, "i": self.info(uid)}
            rows = [{"r": start + i + 1, "s": s, "u": u, "i": self.info(u)} for i, (u, s) in enumerate(ranked[start:end])]
            return [own] + rows

    def friends(self, key, uids):
        with self.lock:
            ranked = [(u, self.scores.get((key, u), 0)) for u in dict.fromkeys(uids)]
            ranked.sort(key=lambda e: -e[1])
            places = {u: i + 1 for i, (u, _) in enumerate(ranked)}
            me = uids[0] if uids else ""
            data = [{"boardrank": places.get(me, -1), "score": self.scores.get((key, me), 0), "uid": me}]
            data += [{"boardrank": i + 1, "score": s, "uid": u} for i, (u, s) in enumerate(ranked)]
            return {"status": 1, "data": data}


def decode_avatar(text):
    try:
        return base64.b64decode(text, validate=True).decode("utf-8", "replace")
    except ValueError:
        return ""


def number(text, default=0):
    try:
        return int(text)
    except (TypeError, ValueError):
        return default


class Handler(BaseHTTPRequestHandler):
    board = None

    def log_message(self, fmt, *args):
        sys.stderr.write("lbserver: " + fmt % args + "\n")

    def answer(self, status, body, kind="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def handle_request(self, body):
        url = urlsplit(self.path)
        query = {k: v[0] for k, v in parse_qs(url.query).items()}
        form = {k: v[0] for k, v in parse_qs(body).items()}
        uid = query.get("uid", "")
        if url.path.startswith("/avatar/") and url.path.endswith(".png"):
            return self.answer(200, png_avatar(number(url.path[8:-4])), "image/png")
        if url.path == "/index/commit_info" and uid:
            try:
                info = json.loads(form.get("info", "{}"))
            except ValueError:
                return self.answer(400, {"status": 0})
            self.board.register(uid, info if isinstance(info, dict) else {})
            return self.answer(200, {"status": 1})
        if url.path == "/index/commit" and uid:
            self.board.commit(Board.key(query), uid, number(query.get("score")))
            return self.answer(200, {"status": 1})
        if url.path == "/index/mobile_sv":
            start, end = max(0, number(query.get("start"))), max(0, number(query.get("end"), 100))
            return self.answer(200, self.board.board(Board.key(query), uid, start, end))
        if url.path == "/index/getFriendRank":
            uids = [u for u in form.get("uids", "").split("|") if u]
            return self.answer(200, self.board.friends(Board.key(query), uids))
        return self.answer(404, {"status": 0})

    def do_GET(self):
        self.handle_request("")

    def do_POST(self):
        length = min(number(self.headers.get("Content-Length")), 1 << 20)
        self.handle_request(self.rfile.read(length).decode("utf-8", "replace") if length > 0 else "")


def main():
    parser = argparse.ArgumentParser(description="A sample leaderboard server for the desktop host.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    server = ThreadingHTTPServer((args.host, args.port), Handler)
    port = server.server_address[1]
    Handler.board = Board("http://%s:%d" % (args.host, port))
    print("listening on %d" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
