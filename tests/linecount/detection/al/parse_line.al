# NOTE: Derived from blib/lib/Text/Fields.pm.
# Changes made here will be lost when autosplit is run again.
package Text::Fields;

sub parse_line {
    my ($self, $line) = @_;
    return split /\t/, $line;
}

1;
