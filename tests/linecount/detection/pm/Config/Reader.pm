package Config::Reader;

use strict;
use warnings;

our $VERSION = '1.02';

sub new {
    my ($class, %args) = @_;
    return bless { path => $args{path} }, $class;
}

sub lines {
    my ($self) = @_;
    open my $fh, '<', $self->{path} or die "$self->{path}: $!";
    return grep { !/^\s*#/ } <$fh>;
}

1;
