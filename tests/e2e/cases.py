"""What the Linux and the Windows program are asked alike."""

from checks import expect_equal


def press_button(desktop):
    """From the box: to the button, and press it."""
    desktop.key("Tab", "space")


def typing(text):
    """Types the text over the selected "Edit1"."""
    return lambda desktop: desktop.type(text)


def sends_what_the_box_holds(edit, expected, session):
    session.started()
    edit(session.desktop)
    press_button(session.desktop)
    expect_equal(session.listener.receive()[0], expected, "datagram")


def window_manager_close_exits_0(screenshot, session):
    program = session.started()
    desktop = session.desktop
    expect_equal(desktop.client_size(program.window), (554, 292), "client size")
    desktop.screenshot(program.window, session.shot(screenshot))
    desktop.key("alt+F4")
    expect_equal(program.exit_code(), 0, "exit code")
