"""An X display of the case's own in front of the desktop's X server: a relay that hands each
connection made to it on to the server, the descriptors that travel with the bytes too (the
toolkit's shared memory), and that can stop reading what its clients write while it still
hands them what the server sends.

A client of a server that has gone learns of it by reading the end of the connection, or by
writing to it: a write to a connection that the other end no longer reads fails with EPIPE, and
raises SIGPIPE in the writer. With the relay's reading stopped, a client sees no end to read, so
the first thing to find the display gone is its next write."""

import os
import socket
import threading

from x11_desktop import free_display_numbers

# As much as one read hands on, bytes and descriptors.
CHUNK = 65536
MAX_DESCRIPTORS = 32


class DisplayRelay:
    def __init__(self, desktop):
        """Listens on a free display of its own, named by self.display; what connects there is
        relayed to the desktop's server."""
        server = desktop.env["DISPLAY"].lstrip(":").split(".")[0]
        self.server_path = f"/tmp/.X11-unix/X{server}"
        self.reading = True
        self.closed = False
        self.connections = []
        self.lock_path = None
        self.listener = self._listen()
        threading.Thread(target=self._accept, daemon=True).start()

    def _listen(self):
        """Takes a free display as X servers do, by its lock file, and listens on its abstract
        socket, where X clients on Linux look first."""
        for number in free_display_numbers():
            lock_path = f"/tmp/.X{number}-lock"
            try:
                lock = os.open(lock_path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            os.write(lock, f"{os.getpid():10d}\n".encode())
            os.close(lock)
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                listener.bind(f"\0/tmp/.X11-unix/X{number}")
            except OSError:
                listener.close()
                os.unlink(lock_path)
                continue
            listener.listen()
            listener.settimeout(0.1)
            self.lock_path = lock_path
            self.display = f":{number}"
            return listener
        raise OSError("no free X display for the relay")

    def _accept(self):
        while not self.closed:
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            client.settimeout(None)
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.server_path)
            self.connections.append((client, server))
            threading.Thread(target=self._relay, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self._relay, args=(server, client, False), daemon=True).start()

    def _relay(self, source, destination, from_client):
        try:
            while True:
                data, descriptors, _, _ = socket.recv_fds(source, CHUNK, MAX_DESCRIPTORS)
                if not data:
                    break
                try:
                    sent = socket.send_fds(destination, [data], descriptors) if descriptors else 0
                    destination.sendall(data[sent:])
                finally:
                    for descriptor in descriptors:
                        os.close(descriptor)
        except OSError:
            return
        # An end of the client's writes that the relay made itself is no end to hand on.
        if not from_client or self.reading:
            try:
                destination.shutdown(socket.SHUT_WR)
            except OSError:
                pass

    def stop_reading(self):
        """Reads no more of what the clients write, as a server that has gone reads no more;
        their connections stay open, and the server's messages still reach them."""
        self.reading = False
        for client, _ in self.connections:
            client.shutdown(socket.SHUT_RD)

    def close(self):
        self.closed = True
        for connection in self.connections:
            for end in connection:
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                end.close()
        self.listener.close()
        if self.lock_path:
            os.unlink(self.lock_path)

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()
