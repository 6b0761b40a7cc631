"""The one error type of the pipeline: where the bad input is and why."""


class SourceError(Exception):
    """Bad input, reported as "file:line: reason"."""

    def __init__(self, path, line, reason):
        super().__init__(f"{path}:{line}: {reason}")
        self.path = str(path)
        self.line = line
        self.reason = reason
